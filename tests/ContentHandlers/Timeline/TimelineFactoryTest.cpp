#include "ContentHandlers/Timeline/QVPCTimelineContentHandlerFactory.h"

#include "ContentHandlers/Timeline/TimelineFixture.h"
#include "Foundation/Collections/StringList.h"
#include "Public/Ids/OutputTypes.h"
#include "Public/Ids/SourceTypes.h"
#include "Support/Media.h"

using namespace Support;
namespace SourceType = QVPC::SourceType;

namespace
{
class TimelineFactory : public testing::Test
{
protected:
    bool Accepts(IQVPCMediaSource* pSource)
    {
        QVPC_MEDIAPLAYBACK_RESULT eResult = QVPC_RESULT_ERROR;
        EXPECT_OK(m_pFactory->TestCreateContentHandler(pSource, WindowTarget(nullptr), &eResult));
        return eResult == QVPC_RESULT_OK;
    }

    std::vector<std::wstring> SourceTypesFor(const wchar_t* pszUri)
    {
        std::vector<std::wstring> types;
        EXPECT_OK(ReadStringList(
            ValueOf(m_pFactory, &IQVPCContentHandlerFactory::GetAvailableSourceTypesForURI, CComBSTR(pszUri)), types));
        return types;
    }

    const CComPtr<CQVPCTimelineContentHandlerFactory> m_pFactory = Make<CQVPCTimelineContentHandlerFactory>();
};
} // namespace

TEST_F(TimelineFactory, AcceptsTimelineObjectsAndProjectFiles)
{
    EXPECT_TRUE(Accepts(TimelineSource()));
    EXPECT_FALSE(Accepts(TimelineSource(CComVariant(m_pFactory->GetUnknown()))));
    EXPECT_TRUE(Accepts(FileSource(WriteTempFile(L"project.Xml", {}))));
    EXPECT_FALSE(Accepts(FileSource(WriteTempFile(L"project.xml.bak", {}))));
    EXPECT_FALSE(Accepts(DiscFolderSource(TempDir(), QVPC_DISC_DVD_VIDEO)));
}

TEST_F(TimelineFactory, AcceptsRequestsByStringsForLocalProjectFilesOfTheTimelineType)
{
    const struct
    {
        const wchar_t* pszUri;
        const wchar_t* pszSourceType;
        const wchar_t* pszOutputType;
        bool bAccepted;
    } cases[] = {
        {L"C:\\a.XML", SourceType::Timeline, nullptr, true},
        {L"file:///C:/a.xml", SourceType::Timeline, QVPC::OutputType::D3D9Surface, true},
        {L"C:\\a.xml", SourceType::Timeline, QVPC::OutputType::SequentialStream, false},
        {L"C:\\a.xml", SourceType::File, nullptr, false},
        {L"C:\\a.xml\\b", SourceType::Timeline, nullptr, false},
        {L"http://example.com/a.xml", SourceType::Timeline, nullptr, false},
        {nullptr, SourceType::Timeline, nullptr, false},
    };
    for (const auto& row : cases)
    {
        EXPECT_EQ(ValueOf(m_pFactory, &IQVPCContentHandlerFactory::TestCreateContentHandler, CComBSTR(row.pszUri),
                          nullptr, CComBSTR(row.pszSourceType), CComBSTR(row.pszOutputType)),
                  row.bAccepted)
            << "row " << &row - cases;
    }

    EXPECT_THAT(SourceTypesFor(L"C:\\a.xml"), testing::ElementsAre(SourceType::Timeline));
    EXPECT_THAT(SourceTypesFor(L"C:\\a.avi"), testing::IsEmpty());
}
