// Real files through the real filters: the companion's and the system's.
#include "GraphFixture.h"

#include "Foundation/Streams/StreamForUri.h"
#include "Platform/Filters/PinQueries.h"
#include "Support/Media.h"

#include <random>

using namespace DirectShowHelper;

namespace
{
struct FileCase
{
    const char* name;
    LPCWSTR file;
    LPCWSTR mediaType;
    size_t audioTracks;
    bool hasVideo;
};

void PrintTo(const FileCase& file, std::ostream* pOut)
{
    *pOut << file.name;
}

class FileDecoding : public GraphFixture, public testing::WithParamInterface<FileCase>
{
protected:
    HRESULT Open(const std::wstring& path, LPCWSTR pszMediaType)
    {
        CComPtr<IStream> pStream;
        EXPECT_OK(CreateStreamForUri(path.c_str(), QVF_STREAM_SHARED_READ, &pStream));
        return AddSourceFilterToGraph(m_pGraph, pStream, nullptr, pszMediaType, nullptr, &m_pSplitter);
    }

    // Decodes every stream, ends it in a renderer, and plays to the end without a clock.
    void DecodeAndPlay(const FileCase& file, LONG audioFlags, LONG videoFlags)
    {
        PinList audioPins;
        ASSERT_OK(FindAllUnconnectedAudioOutputPins(m_pSplitter, audioPins));
        ASSERT_EQ(audioPins.size(), file.audioTracks);
        CComPtr<IPin> pDecoded;
        ASSERT_OK(DecodeListOfAudioPins(m_pGraph, audioFlags, audioPins, &pDecoded));
        EXPECT_EQ(FilterNameOf(pDecoded), L"Zolt Sound Processor");
        const CMediaType audio = Render(pDecoded);
        EXPECT_EQ(audio.subtype, MEDIASUBTYPE_PCM);
        ASSERT_TRUE(GetWaveFormat(audio));
        EXPECT_EQ(GetWaveFormat(audio)->nSamplesPerSec, 44100u);

        CComPtr<IPin> pVideoPin;
        ASSERT_EQ(SUCCEEDED(FindFirstUnconnectedVideoPin(m_pSplitter, PINDIR_OUTPUT, &pVideoPin)), file.hasVideo);
        if (pVideoPin)
        {
            ASSERT_OK(DecodeVideo(m_pGraph, videoFlags, pVideoPin, nullptr, &pDecoded, nullptr));
            const CMediaType video = Render(pDecoded);
            ASSERT_TRUE(GetBitmapHeader(video));
            EXPECT_EQ(GetBitmapHeader(video)->biWidth, 320);
            EXPECT_GE(GetBitmapHeader(video)->biSizeImage, 320u * 240u) << "The pictures are still compressed.";
        }

        const Names filters = FiltersInGraph();
        ASSERT_OK(DeleteAllExceptSCCOfFilters(m_pGraph, 1, &m_pSplitter.p));
        EXPECT_EQ(FiltersInGraph(), filters) << "A candidate that failed was left in the graph.";
        EXPECT_HR(S_OK, m_graph.RunToEnd());
    }

    CMediaType Render(IPin* pPin)
    {
        CMediaType type;
        EXPECT_OK(AppendNullRenderer(m_pGraph, pPin));
        EXPECT_OK(pPin->ConnectionMediaType(type.Put()));
        return type;
    }

    void ExpectRefused(std::span<const std::byte> bytes, LPCWSTR pszMediaType)
    {
        SCOPED_TRACE(bytes.size());
        EXPECT_HR(E_FAIL, Open(Support::WriteTempFile(L"damaged", bytes), pszMediaType));
        EXPECT_FALSE(m_pSplitter);
        EXPECT_EQ(FiltersInGraph(), Names{});
    }

    CComPtr<IBaseFilter> m_pSplitter;
};

TEST_P(FileDecoding, PlaysThroughTheSourceGraphBuilder)
{
    ASSERT_OK(Open(Support::MediaFile(GetParam().file), GetParam().mediaType));
    DecodeAndPlay(GetParam(), 0, 0);
}

TEST_P(FileDecoding, PlaysThroughMediaDetection)
{
    ASSERT_OK(Open(Support::MediaFile(GetParam().file), GetParam().mediaType));
    DecodeAndPlay(GetParam(), EZAD_NoSourceGraphBuilder, EZVD_NoSourceGraphBuilder);
}

TEST_P(FileDecoding, EmptyOrTruncatedFileFailsAndLeavesNothing)
{
    const std::vector<std::byte> whole = Support::ReadFileBytes(Support::MediaFile(GetParam().file));
    ExpectRefused({}, GetParam().mediaType);
    ExpectRefused(std::span(whole).first(20), GetParam().mediaType);
}

constexpr FileCase kWmv{"Wmv", L"clip.wmv", L"CONTAINER.ASF{VIDEO.WMV,AUDIO.WMA}", 1, true};

// Runs alone because a private URI is announced to the whole machine.
using WindowsMediaExclusive = FileDecoding;

TEST_F(WindowsMediaExclusive, PlaysByName)
{
    const std::wstring uri = Support::FileUri(Support::MediaFile(kWmv.file));
    ASSERT_OK(AddSourceFilterToGraph(m_pGraph, nullptr, uri.c_str(), kWmv.mediaType, nullptr, &m_pSplitter));
    DecodeAndPlay(kWmv, 0, 0);
}

TEST_F(WindowsMediaExclusive, PlaysFromAStream)
{
    ASSERT_OK(Open(Support::MediaFile(kWmv.file), kWmv.mediaType));
    DecodeAndPlay(kWmv, 0, 0);
}

using RandomFile = FileDecoding;

TEST_F(RandomFile, FailsAndLeavesNothing)
{
    std::vector<std::byte> noise(50'000);
    std::ranges::generate(noise, [random = std::mt19937(1)]() mutable { return static_cast<std::byte>(random()); });
    for (LPCWSTR mediaType : {L"", L"audio/wav", L"video/avi", L"video/mp4"})
        ExpectRefused(noise, mediaType);
}

INSTANTIATE_TEST_SUITE_P(, FileDecoding,
                         testing::Values(FileCase{"Wav", L"tone.wav", L"CONTAINER.WAVE{AUDIO.PCM}", 1, false},
                                         FileCase{"Mp3", L"tone.mp3", L"audio/mpeg", 1, false},
                                         FileCase{"Au", L"tone.au", nullptr, 1, false},
                                         FileCase{"Avi", L"clip.avi", L"video/avi", 1, true},
                                         FileCase{"Mp4", L"clip.mp4", L"video/mp4", 1, true},
                                         FileCase{"TwoTracksOfUnknownType", L"two-tracks.mp4", nullptr, 2, true}),
                         testing::PrintToStringParamName());
} // namespace
