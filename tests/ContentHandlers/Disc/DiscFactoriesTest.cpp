// What the disc factories share, shown on the DVD's.
#include "ContentHandlers/Dvd/QVPCDvdContentHandlerFactory.h"
#include "Foundation/Collections/StringList.h"
#include "Public/Ids/OutputTypes.h"
#include "Public/Ids/SourceTypes.h"
#include "Support/FakeNavigator.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"

using namespace Support;
using namespace QVPC;

namespace
{
// Works on a bare factory without a player; googletest builds a new fixture, and so a new factory,
// for each test.
class DiscFactory : public testing::Test
{
protected:
    // A failed read is reported but does not end the test; the caller then compares whatever was
    // read.
    static std::vector<std::wstring> Items(IQVCFConstStringList* pList)
    {
        std::vector<std::wstring> items;
        EXPECT_OK(ReadStringList(pList, items));
        return items;
    }

    const CComPtr<CQVPCDvdContentHandlerFactory> m_pFactory = Make<CQVPCDvdContentHandlerFactory>();
};

TEST_F(DiscFactory, TakesFoldersOfItsDiscTypes)
{
    // A refusal is an answer, not a failure: the call returns success in every row and the verdict
    // comes through the result.
    const std::pair<CComPtr<IQVPCMediaSource>, QVPC_MEDIAPLAYBACK_RESULT> cases[] = {
        {DiscFolderSource(TempDir(), QVPC_DISC_DVD_VIDEO), QVPC_RESULT_OK},
        {DiscFolderSource(L"Q:\\", QVPC_DISC_DVD_MVR), QVPC_RESULT_OK},
        {DiscFolderSource(TempDir(), 204), QVPC_RESULT_INVALID_SOURCE_TYPE},
        {DiscFolderSource(TempDir(), QVPC_DISC_BDAV), QVPC_RESULT_INVALID_SOURCE_TYPE},
        {FileSource(MediaFile(L"tone.wav")), QVPC_RESULT_INVALID_SOURCE_TYPE},
    };
    for (int index = 0; const auto& [pSource, expected] : cases)
    {
        // No row expects this value, so a factory that leaves the result unwritten fails in every
        // row.
        QVPC_MEDIAPLAYBACK_RESULT result = QVPC_RESULT_ERROR;
        EXPECT_OK(m_pFactory->TestCreateContentHandler(pSource, WindowTarget(nullptr), &result));
        EXPECT_EQ(result, expected) << index;
        ++index;
    }
}

TEST_F(DiscFactory, TakesFileUrlsOfItsSourceTypes)
{
    struct Case
    {
        const wchar_t* pszUri;
        const wchar_t* pszSourceType;
        const wchar_t* pszOutputType;
        bool bTaken;
    };
    // Each refused row differs from the first one in a single field: scheme, source type, absent
    // source type or output type. An output type may be absent, a source type may not.
    const Case cases[] = {
        {L"file:///D:/", SourceType::DVD, nullptr, true},
        {nullptr, SourceType::BDAV, OutputType::SurfaceAllocatorVMR9, true},
        {L"http://example.com/", SourceType::DVD, nullptr, false},
        {L"file:///D:/", SourceType::VCD, nullptr, false},
        {L"file:///D:/", nullptr, nullptr, false},
        {L"file:///D:/", SourceType::DVD, OutputType::D3D9Surface, false},
    };
    for (const Case& c : cases)
    {
        VARIANT_BOOL bTaken = VARIANT_FALSE;
        // CComBSTR keeps a null pointer as a null BSTR, so the null fields reach the factory as
        // null.
        EXPECT_OK(m_pFactory->TestCreateContentHandler(CComBSTR(c.pszUri), nullptr, CComBSTR(c.pszSourceType),
                                                       CComBSTR(c.pszOutputType), &bTaken));
        // The reference points into the array, so the difference is the index of the row, which a
        // failure then prints.
        EXPECT_EQ(bTaken == VARIANT_TRUE, c.bTaken) << &c - cases;
    }
}

TEST_F(DiscFactory, ListsItsSourceTypesForFileUrlsOnly)
{
    const auto typesFor = [&](const wchar_t* pszUri) {
        return Items(ValueOf(m_pFactory, &IQVPCContentHandlerFactory::GetAvailableSourceTypesForURI, CComBSTR(pszUri)));
    };
    // This list is narrower than what the factory takes: the test above has SourceType::BDAV
    // accepted without a URL, yet it is not listed here.
    EXPECT_THAT(typesFor(L"file:///D:/"), testing::ElementsAre(SourceType::DVD));
    EXPECT_THAT(typesFor(L"http://example.com/"), testing::IsEmpty());
    EXPECT_THAT(Items(ValueOf(m_pFactory, &IQVPCContentHandlerFactory::GetAvailableSourceURIs)),
                testing::ElementsAre(L"file://*"));
}
} // namespace
