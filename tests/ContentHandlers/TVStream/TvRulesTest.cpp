#include "ContentHandlers/TVStream/ChannelPids.h"
#include "ContentHandlers/TVStream/LanguageTags.h"
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandlerFactory.h"
#include "ContentHandlers/TVStream/TvRatings.h"
#include "Foundation/Collections/StringList.h"
#include "Public/Ids/OutputTypes.h"
#include "Public/Ids/SourceTypes.h"
#include "Support/FakeTvDecoders.h"
#include "Support/Media.h"
#include "Support/OutValue.h"

using namespace Support;

namespace
{
// "QVPC.Tv.ParentalLevel.MPAA.R..{...}" becomes "MPAA.R".
std::wstring ShortName(std::wstring_view id)
{
    id.remove_prefix(std::size(L"QVPC.Tv.ParentalLevel"));
    return std::wstring(id.substr(0, id.find(L"..")));
}
} // namespace

TEST(TvRatings, CombineTheAdvisoriesOfStreamAndCaptions)
{
    const struct
    {
        std::vector<std::pair<long, long>> stream;
        long captionType;
        long captionFlags;
        std::wstring expected;
    } cases[] = {
        {{}, 0, 0, L""},
        {{{0, 4}}, 4, 0, L"EntireAudience.TV-14 "},
        {{{0, 4}}, 6, 0, L"EntireAudience.TV-MA "},
        {{{5, 2}}, 1, 0, L"Children.TV-Y7 "},
        {{{5, 9}}, 2, 0x01, L"Children.TV-Y7 FantasyViolence.FV "},
        {{}, 7, 0x1F, L"Dialogue.D Language.L Sex.S Violence.V FantasyViolence.FV "},
        {{{7, 8}, {1, 0}, {4, 3}}, 0, 0, L"Dialogue.NotSet Violence.V MPAA.NR "},
        {{{7, 9}, {8, 1}, {-1, 1}, {0, 6}}, 0, 0x04, L"Sex.S "},
    };
    for (const auto& [stream, captionType, captionFlags, expected] : cases)
    {
        CTvRatings ratings;
        for (const auto& [dimension, rating] : stream)
            ratings.Set(dimension, rating);
        ratings.AddCaptionAdvisory(captionType, captionFlags);

        std::wstring names;
        for (const ParentalLevel& level : ratings.Levels())
        {
            const std::wstring name = ShortName(level.pszValue);
            EXPECT_EQ(L"Dimension." + name.substr(0, name.find(L'.')), ShortName(level.pszDimension));
            names += name + L' ';
        }
        EXPECT_EQ(expected, names);
    }
}

TEST(LanguageTags, AreTheShortestCodeOfAListedLanguage)
{
    const std::pair<const wchar_t*, std::wstring> cases[] = {{L"deu", L"de"}, {L"ger", L"de"},  {L"aar", L"aa"},
                                                             {L"ace", L"ace"}, {L"zza", L"zza"}, {L"DEU", L""},
                                                             {L"qaa", L""},    {L"de", L""},     {L"", L""}};
    for (const auto& [code, tag] : cases)
        EXPECT_EQ(tag, LanguageTagOf(code));
}

TEST(ChannelPids, TheFirstRealPidOfEachTypeCounts)
{
    const ChannelPid pids[] = {
        {0, QVTVStreamType_Video}, {7, QVTVStreamType_Audio}, {8, QVTVStreamType_Video}, {9, QVTVStreamType_Video}};
    EXPECT_EQ(8, FirstPidOfType(pids, QVTVStreamType_Video));
    EXPECT_EQ(0, FirstPidOfType(pids, QVTVStreamType_Teletext));
}

TEST(TvFactory, AcceptsOnlyTvStreams)
{
    const auto pFactory = Make<CQVPCTVStreamContentHandlerFactory>();
    const std::tuple<const wchar_t*, const wchar_t*, bool> requests[] = {
        {QVPC::SourceType::TVStream, nullptr, true},
        {L"QVPC.sourceType.TV.Stream..{7DEA18D3-5807-4def-B858-F478515453D3}", L"", true},
        {QVPC::SourceType::TVStream, QVPC::OutputType::SurfaceAllocatorVMR9, true},
        {QVPC::SourceType::TVStream, QVPC::OutputType::D3D9Surface, false},
        {QVPC::SourceType::File, nullptr, false}};
    IQVPCContentHandlerFactory* const pByStrings = pFactory;
    for (const auto& [source, output, accepted] : requests)
    {
        EXPECT_EQ(accepted, ValueOf(pByStrings, &IQVPCContentHandlerFactory::TestCreateContentHandler, nullptr, nullptr,
                                    CComBSTR(source), CComBSTR(output)));
    }

    QVPC_MEDIAPLAYBACK_RESULT result{};
    ASSERT_OK(pFactory->TestCreateContentHandler(FileSource(MediaFile(L"tone.wav")), WindowTarget(nullptr), &result));
    EXPECT_EQ(QVPC_RESULT_INVALID_SOURCE_TYPE, result);

    std::vector<std::wstring> uris;
    ASSERT_OK(ReadStringList(ValueOf(pByStrings, &IQVPCContentHandlerFactory::GetAvailableSourceURIs), uris));
    EXPECT_TRUE(uris.empty());
}
