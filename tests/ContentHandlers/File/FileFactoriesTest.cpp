/*
 * Checks which media types, sources and outputs the audio and video factories accept, by asking
 * them whether they would create a handler. One table goes through both factories to show that no
 * media type is claimed by both. The rest uses the audio factory to vary the address, the source
 * type and the output, for plain addresses and for entries of a virtual directory.
 */
#include "ContentHandlers/File/FileContentHandlerFactories.h"

#include "Foundation/Collections/StringList.h"
#include "Public/Ids/OutputTypes.h"
#include "Public/Ids/SourceTypes.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"

using namespace Support;
using Factory = IQVPCContentHandlerFactory2;

namespace
{
constexpr wchar_t kMp3[] = L"CONTAINER.MP3{AUDIO.MP3}";

bool Accepts(Factory* pFactory, const wchar_t* pszUri, const wchar_t* pszMediaType,
             const wchar_t* pszSourceType = QVPC::SourceType::File, const wchar_t* pszOutputType = nullptr)
{
    return ValueOf(pFactory, &Factory::TestCreateContentHandler, CComBSTR(pszUri), CComBSTR(pszMediaType),
                   CComBSTR(pszSourceType), CComBSTR(pszOutputType));
}
} // namespace

TEST(FileFactories, ShareTheMediaKindsBetweenThem)
{
    // Any picture makes it a matter for video: sound with a slideshow goes there, not to audio. An
    // empty container and a missing type belong to neither.
    const struct
    {
        const wchar_t* pszMediaType;
        bool bAudio;
        bool bVideo;
    } cases[] = {
        {kMp3, true, false},
        {L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC}", false, true},
        {L"CONTAINER.JPEG{IMAGE.JPEG}", false, true},
        {L"CONTAINER.MPEG4{AUDIO.AAC,SLIDESHOW.JPEG}", false, true},
        {L"CONTAINER.AVI{}", false, false},
        {nullptr, false, false},
    };
    for (const auto& c : cases)
    {
        // The last type is null, which googletest prints as (null) in a failure message.
        EXPECT_EQ(Accepts(Make<CQVAudioContentHandlerFactory>(), L"", c.pszMediaType), c.bAudio) << c.pszMediaType;
        EXPECT_EQ(Accepts(Make<CQVVideoContentHandlerFactory>(), L"", c.pszMediaType), c.bVideo) << c.pszMediaType;
    }
}

TEST(FileFactories, WantAFileSourceAndAnOutputTheyKnow)
{
    const CComPtr<Factory> pFactory = Make<CQVAudioContentHandlerFactory>();
    // A null address is refused, although the table above passes an empty one and is accepted.
    EXPECT_FALSE(Accepts(pFactory, nullptr, kMp3));
    EXPECT_FALSE(Accepts(pFactory, L"a", kMp3, QVPC::SourceType::Folder));
    EXPECT_FALSE(Accepts(pFactory, L"a", kMp3, QVPC::SourceType::File, QVPC::OutputType::SequentialStream));
    EXPECT_TRUE(Accepts(pFactory, L"a", kMp3, QVPC::SourceType::File, QVPC::OutputType::D3D9Surface));

    CComPtr<IQVDSVirtualDirectoryFactory> pDirectories;
    ASSERT_OK(pDirectories.CoCreateInstance(CLSID_QVDSVirtualDirectoryFactory));
    const CComQIPtr<IQVDSDirectory> pDirectory(
        ValueOf(pDirectories, &IQVDSVirtualDirectoryFactory::CreateVirtualDirectory));
    // Entries follow stricter rules than addresses: an empty name is refused, and so is the
    // surface output that was accepted just above.
    const auto acceptsEntry = [&](const wchar_t* pszEntry, const wchar_t* pszOutputType) {
        return ValueOf(pFactory, &Factory::TestCreateContentHandler2, pDirectory, CComBSTR(pszEntry), CComBSTR(kMp3),
                       CComBSTR(QVPC::SourceType::File), CComBSTR(pszOutputType));
    };
    EXPECT_TRUE(acceptsEntry(L"a", nullptr));
    EXPECT_FALSE(acceptsEntry(L"", nullptr));
    EXPECT_FALSE(acceptsEntry(L"a", QVPC::OutputType::D3D9Surface));

    std::vector<std::wstring> offers;
    EXPECT_OK(ReadStringList(ValueOf(pFactory, &Factory::GetAvailableSourceURIs), offers));
    // Reading into the same vector appends, so it ends up holding the address pattern followed by
    // the source type.
    EXPECT_OK(ReadStringList(ValueOf(pFactory, &Factory::GetAvailableSourceTypesForURI, CComBSTR(L"x")), offers));
    EXPECT_THAT(offers, testing::ElementsAre(L"*", QVPC::SourceType::File));
}
