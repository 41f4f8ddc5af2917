#include "ContentDetection/DetectContent.h"
#include "Foundation/FileAccess/DirEntryWrapper.h"
#include "Foundation/Metadata/MediaTypeBuilders.h"
#include "Foundation/Metadata/MetaDataHelper.h"
#include "Foundation/Metadata/MetaDataLibrary.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"
#include "Support/TestStream.h"

#include <random>

using namespace Support;

namespace
{

struct Sample
{
    const wchar_t* name;
    const wchar_t* mediaType;
};

// Each lasts two seconds, and its last stream is stereo at 44.1 kHz.
constexpr Sample kSamples[] = {
    {L"tone.wav", L"CONTAINER.WAVE{AUDIO.PCM}"},
    {L"tone.aiff", L"CONTAINER.AIFF{AUDIO.PCM}"},
    {L"tone.mp3", L"CONTAINER.MP3{AUDIO.MP3}"},
    {L"tone.m4a", L"CONTAINER.MPEG4{AUDIO.AAC}"},
    {L"clip.avi", L"CONTAINER.AVI{VIDEO.MPEG4_P2,AUDIO.PCM}"},
    {L"clip.wmv", L"CONTAINER.ASF{VIDEO.WMV,AUDIO.WMA}"},
    {L"two-tracks.mp4", L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC,AUDIO.AAC}"},
    {L"audio-first.mov", L"CONTAINER.MOV{VIDEO.MPEG4_H264,AUDIO.AAC}"},
};

// Clips of the containers whose streams each carry a description of their own, with what ffprobe says of their last
// stream and of their length. The bits are the container's: ffmpeg's Matroska writer gives those of the decoded
// samples, 32, to lossy audio as well.
struct Clip
{
    const wchar_t* name;
    const wchar_t* mediaType;
    uint32_t samplingRate;
    uint32_t channels;
    uint32_t bitsPerSample;
};

constexpr Clip kClips[] = {
    {L"tone.ogg", L"CONTAINER.OGG{AUDIO.VORBIS}", 44100, 2, 0},
    {L"tone.opus", L"CONTAINER.OGG{AUDIO.OPUS}", 48000, 2, 0},
    {L"tone.spx", L"CONTAINER.OGG{AUDIO.SPEEX}", 16000, 1, 0},
    {L"tone.oga", L"CONTAINER.OGG{AUDIO.FLAC}", 44100, 2, 16},
    {L"clip.ogv", L"CONTAINER.OGG{VIDEO.THEORA,AUDIO.VORBIS}", 44100, 2, 0},
    {L"clip-vp8.ogv", L"CONTAINER.OGG{VIDEO.VP8,AUDIO.VORBIS}", 44100, 2, 0},
    {L"tone.flac", L"CONTAINER.FLAC{AUDIO.FLAC}", 44100, 2, 16},
    {L"tagged.flac", L"CONTAINER.FLAC{AUDIO.FLAC}", 44100, 2, 16},
    {L"clip.mkv", L"CONTAINER.MATROSKA{VIDEO.MPEG4_H264,AUDIO.VORBIS}", 44100, 2, 32},
    {L"tone.mka", L"CONTAINER.MATROSKA{AUDIO.AAC}", 44100, 2, 32},
    {L"clip-av1.mkv", L"CONTAINER.MATROSKA{VIDEO.AV1,AUDIO.OPUS}", 48000, 2, 32},
    {L"clip-vp8.webm", L"CONTAINER.MATROSKA{VIDEO.VP8,AUDIO.VORBIS}", 44100, 2, 32},
    {L"clip-vp9.webm", L"CONTAINER.MATROSKA{VIDEO.VP9,AUDIO.OPUS}", 48000, 2, 32},
    {L"clip.flv", L"CONTAINER.FLV{VIDEO.SORENSON_H263,AUDIO.MP3}", 44100, 2, 0},
    {L"clip-h264.flv", L"CONTAINER.FLV{VIDEO.MPEG4_H264,AUDIO.AAC}", 44100, 2, 0},
};

template <class Accessor>
HRESULT OpenAs(const std::wstring& uri, const wchar_t* accessorId, Accessor** ppAccessor)
{
    CComPtr<IQVDSUriAccessFactory> pFactory;
    EXPECT_OK(pFactory.CoCreateInstance(CLSID_QVDSUriAccessFactory));
    CComVariant accessor;
    const HRESULT hr = pFactory->OpenUriAs(CComBSTR(uri), CComBSTR(accessorId), &accessor);
    return FAILED(hr) ? hr : CopyVariantToComPointer(accessor, ppAccessor);
}

std::optional<ContentDetection::ContentDescription> Detect(ByteSpan bytes)
{
    ContentDetection::MemorySource source(bytes);
    return ContentDetection::DetectContent(source);
}

using Bytes = std::vector<std::byte>;

Bytes operator+(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Bytes BytesOf(std::string_view text)
{
    const auto bytes = std::as_bytes(std::span(text));
    return {bytes.begin(), bytes.end()};
}

constexpr uint64_t kUnknownSize = 0xFFFFFFFFFFFFFF;

// An element of EBML, its size in eight bytes: by default that of its body.
Bytes Element(uint32_t id, const Bytes& body, std::optional<uint64_t> size = std::nullopt)
{
    Bytes element;
    for (int shift = 24; shift >= 0; shift -= 8)
    {
        if (id >> shift || !element.empty())
            element.push_back(static_cast<std::byte>(id >> shift));
    }
    element.push_back(std::byte{1});
    for (int shift = 48; shift >= 0; shift -= 8)
        element.push_back(static_cast<std::byte>(size.value_or(body.size()) >> shift));
    return element + body;
}

} // namespace

TEST(DataService, MediaTypeComesFromTheContentsByEveryWay)
{
    for (const auto& [name, mediaType] : kSamples)
    {
        const auto bytes = ReadFileBytes(MediaFile(name));
        const std::wstring path = WriteTempFile(std::wstring(name) + L".txt", bytes);
        EXPECT_EQ(GetObjectMediaTypeFromUri(FileUri(path).c_str()).ToString(), mediaType);

        std::wstring fromLibrary;
        EXPECT_OK(MetaData::CreateMediaTypeFromUri(path.c_str(), fromLibrary));
        EXPECT_EQ(fromLibrary, mediaType);

        const auto pStream = Make<TestStream>(bytes);
        pStream->position = 5;
        pStream->longestRead = 7;
        EXPECT_EQ(CreateMediaTypeFromStream(pStream).ToString(), mediaType);
        EXPECT_EQ(pStream->position, 5u);

        pStream->readsFailFrom = 10;
        EXPECT_FALSE(CreateMediaTypeFromStream(pStream).IsValid());
    }
}

TEST(DataService, EveryStreamOfOggFlacMatroskaAndFlvIsTold)
{
    for (const Clip& clip : kClips)
    {
        SCOPED_TRACE(clip.name);
        EXPECT_EQ(GetObjectMediaTypeFromUri(FileUri(MediaFile(clip.name)).c_str()).ToString(), clip.mediaType);

        const auto content = Detect(ReadFileBytes(MediaFile(clip.name)));
        ASSERT_TRUE(content && !content->streams.empty());
        const ContentDetection::StreamDescription& last = content->streams.back();
        EXPECT_EQ(last.samplingRate, clip.samplingRate);
        EXPECT_EQ(last.channels, clip.channels);
        EXPECT_EQ(last.bitsPerSample, clip.bitsPerSample);
        // ffprobe's lengths, from 2.000 to 2.025 s: each encoder pads its last frame in its own way.
        EXPECT_NEAR(content->seconds, 2.0, 0.03);
    }
}

TEST(DataService, MetaDataHasDurationAndAudioFormatAndCanBeCopied)
{
    CComPtr<IMetaDataObjectFactory> pFactory;
    ASSERT_OK(pFactory.CoCreateInstance(CLSID_MetaDataObjectFactory));
    for (const Sample& sample : kSamples)
    {
        SCOPED_TRACE(sample.name);
        CComPtr<IQVDSMetaData> pRead;
        ASSERT_OK(FileAccess::GetObjectMetaDataFromUri(MediaFile(sample.name).c_str(), 16, &pRead));
        const auto pCopy = ValueOf(pFactory, &IMetaDataObjectFactory::CreateMetaDataObject);
        ASSERT_OK(pRead->CopyTo(pCopy));

        const long last = ValueOf(pCopy, &IQVDSMetaData::GetStreamCount) - 1;
        const CPropertyContainerAccessor general(ValueOf(pCopy, &IQVDSMetaData::GetGeneralMetaData));
        const CPropertyContainerAccessor audio(ValueOf(pCopy, &IQVDSMetaData::GetStreamMetaData, last));
        EXPECT_EQ(general.GetLong(mdDuration), 2);
        EXPECT_EQ(audio.GetLong(mdSamplingRate), 44100);
        EXPECT_EQ(audio.GetLong(mdNumberOfChannels), 2);
    }
}

TEST(DataService, FolderHandsOutOnlyItsOwnEntries)
{
    const std::byte contents[3] = {};
    WriteTempFile(L"outside.bin", contents);
    std::filesystem::create_directory(TempDir() / L"folder");
    WriteTempFile(L"folder\\inside #1.bin", contents);

    CComPtr<IQVDSDirectory> pFolder;
    EXPECT_FAILS(OpenAs(TempDir() / L"outside.bin", QVDS_ACCESSOR_DIRECTORY, &pFolder));
    EXPECT_HR(HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND), OpenAs(TempDir() / L"none", QVDS_ACCESSOR_DIRECTORY, &pFolder));
    ASSERT_OK(OpenAs(TempDir() / L"folder\\", QVDS_ACCESSOR_DIRECTORY, &pFolder));

    const auto open = [&](const wchar_t* id, CComVariant& accessor) {
        return pFolder->GetAccessorForId(CComBSTR(id), CComBSTR(QVDS_ACCESSOR_BASICINFO), &accessor);
    };
    CComVariant accessor;
    for (const wchar_t* id : {L"..", L"..\\outside.bin", L"../outside.bin", L"missing.bin"})
        EXPECT_FAILS(open(id, accessor)) << id;
    ASSERT_OK(open(L"inside #1.bin", accessor));
    EXPECT_EQ(ValueOf(CComQIPtr<IQVDSBasicInfo>(accessor.punkVal), &IQVDSBasicInfo::GetFileSize), 3);
}

TEST(DataService, FoldersAndRootsHaveAParent)
{
    for (const auto& [path, entryId] : {std::pair{L"C:\\windows\\", L"windows"}, {L"C:\\", L""}})
    {
        CComPtr<IQVDSGetParentInfoForUri> pInfo;
        ASSERT_OK(OpenAs(path, QVDS_ACCESSOR_GETPARENTINFOFORURI, &pInfo));
        EXPECT_EQ(ValueOf(pInfo, &IQVDSGetParentInfoForUri::GetEntryId), entryId);
        const CComQIPtr<IQVDSSourceInfo> pParent(ValueOf(pInfo, &IQVDSGetParentInfoForUri::GetParentDirectory));
        EXPECT_EQ(ValueOf(pParent, &IQVDSSourceInfo::GetUri), L"file:///C:/");
    }
}

TEST(MimeTypeDictionary, KnowsContentsAndAliases)
{
    KyMetaData::IMimeTypeDictionary* pDictionary = MetaData::MimeTypeDictionary();
    ASSERT_TRUE(pDictionary);
    EXPECT_TRUE(pDictionary->IsSameMimeType(L"Audio/X-WAV", L"audio/wave"));
    EXPECT_FALSE(pDictionary->IsSameMimeType(L"audio/mp4", L"video/mp4"));

    IKyStringContainer* pTypes = pDictionary->GetMimeTypes(Make<TestStream>(ReadFileBytes(MediaFile(L"tone.m4a"))));
    EXPECT_STREQ(pTypes->GetAt(0), L"audio/mp4");
    pTypes->Destroy(kDestroyAndFree);
}

TEST(ContentDetection, MpegAudioIsFoundInMidStreamOnlyBehindATag)
{
    // The encoder's first frame, which counts the others, is cut in two.
    std::vector<std::byte> bytes = ReadFileBytes(MediaFile(L"tone.mp3"));
    const auto firstFrame = std::ranges::find(bytes, std::byte{0xFF});
    const auto secondHalf = bytes.erase(firstFrame, firstFrame + 10);
    *secondHalf = std::byte{1};

    const auto content = Detect(bytes);
    ASSERT_TRUE(content);
    EXPECT_NEAR(content->seconds, 2.0, 0.1);
    EXPECT_FALSE(Detect(std::span(secondHalf, bytes.end())));
}

TEST(ContentDetection, DamagedFilesEndInAResultAndNoiseInARefusal)
{
    std::vector<const wchar_t*> names;
    std::ranges::transform(kSamples, std::back_inserter(names), &Sample::name);
    std::ranges::transform(kClips, std::back_inserter(names), &Clip::name);

    std::mt19937 random(1);
    for (const wchar_t* name : names)
    {
        const std::vector<std::byte> original = ReadFileBytes(MediaFile(name));
        for (size_t length = 0; length < 600; ++length)
        {
            Detect(std::span(original).first(length));
            Detect(std::span(original).first(original.size() - 3 * length));

            // What describes a file lies at its start or at its end.
            std::vector<std::byte> damaged = original;
            for (int count = 0; count < 30; ++count)
            {
                damaged[random() % 600] = static_cast<std::byte>(random());
                damaged.rbegin()[random() % 3000] = static_cast<std::byte>(random());
            }
            Detect(damaged);
        }
    }

    std::vector<std::byte> noise(20000);
    for (int round = 0; round < 100; ++round)
    {
        std::ranges::generate(noise, [&] { return static_cast<std::byte>(random()); });
        EXPECT_FALSE(Detect(noise));
    }
}

TEST(ContentDetection, CutClipsKeepTheirStreams)
{
    for (const Clip& clip : kClips)
    {
        std::vector<std::byte> bytes = ReadFileBytes(MediaFile(clip.name));
        bytes.resize(bytes.size() / 2);
        EXPECT_EQ(CreateMediaTypeFromStream(Make<TestStream>(bytes)).ToString(), clip.mediaType) << clip.name;
    }
}

// Live streams leave the sizes of the segment and of its clusters unknown, and a track list may follow a cluster.
// Blocks are passed by their sizes, whatever they hold, and sizes that claim more than there is get what there is.
TEST(ContentDetection, MatroskaOfUnknownSizesAndSizesThatLie)
{
    const Bytes rate = {std::byte{0x47}, std::byte{0x3B}, std::byte{0x80}, std::byte{0}}; // 48,000 as a float.
    const Bytes audio = Element(0xE1, Element(0xB5, rate) + Element(0x9F, {std::byte{6}}));
    const Bytes track = Element(0xAE, Element(0x83, {std::byte{2}}) + Element(0x86, BytesOf("A_OPUS")) + audio);
    const Bytes block = Element(0xA3, Bytes(16, std::byte{0xAE})); // As if it held a track.
    const Bytes cluster = Element(0x1F43B675, Element(0xE7, {std::byte{0}}) + block, kUnknownSize);
    const Bytes header = Element(0x1A45DFA3, Element(0x4282, BytesOf("webm")));

    for (const std::optional<uint64_t> tracksSize : {std::optional<uint64_t>(), std::optional<uint64_t>(1 << 30)})
    {
        const Bytes file = header + Element(0x18538067, cluster + Element(0x1654AE6B, track, tracksSize), kUnknownSize);
        const auto content = Detect(file);
        ASSERT_TRUE(content);
        EXPECT_STREQ(content->container, L"MATROSKA");
        ASSERT_EQ(content->streams.size(), 1u);
        EXPECT_STREQ(content->streams[0].format, L"OPUS");
        EXPECT_EQ(content->streams[0].samplingRate, 48000u);
        EXPECT_EQ(content->streams[0].channels, 6u);
    }
}

// A writer that could not seek back leaves the script's duration out; the last tag, found from the end, tells it.
TEST(ContentDetection, FlvWithoutDurationIsAsLongAsItsLastTag)
{
    std::vector<std::byte> bytes = ReadFileBytes(MediaFile(L"clip.flv"));
    const Bytes name = BytesOf("duration");
    const auto found = std::ranges::search(bytes, name);
    ASSERT_FALSE(found.empty());
    found.front() = std::byte{'D'};

    const auto content = Detect(bytes);
    ASSERT_TRUE(content);
    EXPECT_NEAR(content->seconds, 2.0, 0.1);
}
