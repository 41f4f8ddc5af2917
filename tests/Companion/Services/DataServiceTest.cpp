#include "ContentDetection/Damage.h"
#include "ContentDetection/DetectContent.h"
#include "Foundation/FileAccess/DirEntryWrapper.h"
#include "Foundation/Metadata/MediaTypeBuilders.h"
#include "Foundation/Metadata/MetaDataHelper.h"
#include "Foundation/Metadata/MetaDataLibrary.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"
#include "Support/TestSource.h"
#include "Support/TestStream.h"
#include "Support/TransportStreamBuilder.h"

#include <random>

using namespace Support;

namespace
{

struct Sample
{
    const wchar_t* name;
    const wchar_t* mediaType;
    long samplingRate = 44100;
};

// Each lasts two seconds, and its last stream is stereo, at 44.1 kHz unless said. MPEG audio in MP4 is of the layer
// that its frames say, whatever its object type; ffprobe tells it by the stream that ffmpeg copies out.
constexpr Sample kSamples[] = {
    {L"tone.wav", L"CONTAINER.WAVE{AUDIO.PCM}"},
    {L"tone.aiff", L"CONTAINER.AIFF{AUDIO.PCM}"},
    {L"tone.mp3", L"CONTAINER.MP3{AUDIO.MP3}"},
    {L"tone.m4a", L"CONTAINER.MPEG4{AUDIO.AAC}"},
    {L"clip.avi", L"CONTAINER.AVI{VIDEO.MPEG4_P2,AUDIO.PCM}"},
    {L"clip.wmv", L"CONTAINER.ASF{VIDEO.WMV,AUDIO.WMA}"},
    {L"two-tracks.mp4", L"CONTAINER.MPEG4{VIDEO.MPEG4_H264,AUDIO.AAC,AUDIO.AAC}"},
    {L"audio-first.mov", L"CONTAINER.MOV{VIDEO.MPEG4_H264,AUDIO.AAC}"},
    {L"tone-eac3.mp4", L"CONTAINER.MPEG4{AUDIO.EAC3}"},
    {L"clip-vp9.mp4", L"CONTAINER.MPEG4{VIDEO.VP9,AUDIO.FLAC}"},
    {L"clip-mpeg2.mp4", L"CONTAINER.MPEG4{VIDEO.MPEG2,AUDIO.MP2}"},
    {L"clip-mpeg1.mp4", L"CONTAINER.MPEG4{VIDEO.MPEG1,AUDIO.MP3}"},
    {L"clip-mjpeg.mp4", L"CONTAINER.MPEG4{VIDEO.MJPEG,AUDIO.AAC}"},
    {L"tone-opus.mp4", L"CONTAINER.MPEG4{AUDIO.OPUS}", 48000},
    {L"clip-av1.mp4", L"CONTAINER.MPEG4{VIDEO.AV1,AUDIO.OPUS}", 48000},
    {L"tone-mp2.mov", L"CONTAINER.MOV{AUDIO.MP2}"},
    {L"clip-msmpeg4.avi", L"CONTAINER.AVI{VIDEO.MPEG4_P2,AUDIO.PCM}"},
    {L"clip-msmpeg4v2.avi", L"CONTAINER.AVI{VIDEO.MPEG4_P2,AUDIO.PCM}"},
    {L"tone-ima.wav", L"CONTAINER.WAVE{AUDIO.UNKNOWN}"},
    {L"tone.mp2", L"CONTAINER.MP2{AUDIO.MP2}"},
    {L"tone.aac", L"CONTAINER.AAC_ADTS{AUDIO.AAC}"},
    {L"tone.ac3", L"CONTAINER.AC3{AUDIO.AC3}"},
    {L"tone.eac3", L"CONTAINER.AC3{AUDIO.EAC3}"},
    {L"clip.mpg", L"CONTAINER.MPEG1{VIDEO.MPEG1,AUDIO.MP2}"},
    {L"clip.vob", L"CONTAINER.MPEG2_PS{VIDEO.MPEG2,AUDIO.MP2}"},
    {L"clip-h264.vob", L"CONTAINER.MPEG2_PS{VIDEO.MPEG4_H264,AUDIO.MP2}"},
    {L"clip-mpeg4.vob", L"CONTAINER.MPEG2_PS{VIDEO.MPEG4_P2,AUDIO.MP2}"},
    {L"clip-hevc.ts", L"CONTAINER.MPEG2_TS{VIDEO.MPEGH_H265,AUDIO.EAC3}"},
    {L"clip.m2ts", L"CONTAINER.MPEG2_TTS{VIDEO.MPEG4_H264,AUDIO.AC3}"},
    {L"clip.dv", L"CONTAINER.DV{VIDEO.DV,AUDIO.PCM}"},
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
    for (const auto& [name, mediaType, samplingRate] : kSamples)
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
        EXPECT_EQ(audio.GetLong(mdSamplingRate), sample.samplingRate);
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

// A capture may start within a frame: the rest of it is put up with behind a tag, or with none where it is shorter than
// a frame; more bytes of no frame are not, since other containers carry such frames too.
TEST(ContentDetection, MpegAudioIsFoundInMidStreamBehindATagOrLessThanAFrame)
{
    // The encoder's first frame, which counts the others, is cut in two.
    std::vector<std::byte> bytes = ReadFileBytes(MediaFile(L"tone.mp3"));
    const auto firstFrame = std::ranges::find(bytes, std::byte{0xFF});
    const auto secondHalf = bytes.erase(firstFrame, firstFrame + 10);
    *secondHalf = std::byte{1};

    const auto content = Detect(bytes);
    ASSERT_TRUE(content);
    EXPECT_NEAR(content->seconds, 2.0, 0.1);
    const auto cut = Detect(std::span(secondHalf, bytes.end()));
    ASSERT_TRUE(cut);
    EXPECT_STREQ(cut->container, L"MP3");

    // Frames of 1,044 and 1,152 bytes after 300 bytes of noise.
    const struct
    {
        const wchar_t* file;
        const wchar_t* format;
        uint32_t samplingRate;
        double seconds;
    } kCutClips[] = {
        {L"tone-320.mp3", L"MP3", 44100, 2.038},
        {L"tone-384.mp2", L"MP2", 48000, 2.016},
    };
    for (const auto& clip : kCutClips)
    {
        SCOPED_TRACE(clip.file);
        const auto found = Detect(WithLead(Lead::Junk, ReadFileBytes(MediaFile(clip.file))));
        ASSERT_TRUE(found);
        EXPECT_STREQ(found->container, clip.format);
        ASSERT_EQ(found->streams.size(), 1u);
        EXPECT_STREQ(found->streams[0].format, clip.format);
        EXPECT_EQ(found->streams[0].samplingRate, clip.samplingRate);
        EXPECT_NEAR(found->seconds, clip.seconds, 0.02);
    }

    // Frames of 417 bytes after 450 bytes of noise, the second frame still within the head that the gate reads.
    const std::vector<std::byte> tone = ReadFileBytes(MediaFile(L"tone-cbr.mp3"));
    const auto frames = std::ranges::find(tone, std::byte{0xFF});
    const std::vector<BYTE> noise = NoiseBytes(450);
    std::vector<std::byte> longLead(reinterpret_cast<const std::byte*>(noise.data()),
                                    reinterpret_cast<const std::byte*>(noise.data() + noise.size()));
    longLead.insert(longLead.end(), frames, tone.end());
    EXPECT_FALSE(Detect(longLead));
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

// What ffprobe says of each clip: the streams' formats, the sound's rate, channels and bits, and the playing time. A
// multiplexed stream's time runs from its first time stamp to its last, without the length of the last frame that
// ffprobe adds; nor does the transport streams' clock run to the end of the file, by a few frames of video.
TEST(ContentDetection, TellsTheStreamsOfEachContainer)
{
    using ContentDetection::StreamType;
    const struct
    {
        const wchar_t* file;
        const wchar_t* container;
        std::vector<const wchar_t*> formats; // Video first.
        uint32_t samplingRate;
        uint32_t channels;
        uint32_t bitsPerSample;
        double seconds;
    } kCases[] = {
        {L"tone.mp2", L"MP2", {L"MP2"}, 44100, 2, 0, 2.011},
        {L"tone-384.mp2", L"MP2", {L"MP2"}, 48000, 2, 0, 2.016},
        {L"tone-320.mp3", L"MP3", {L"MP3"}, 44100, 2, 0, 2.038},
        {L"tone-cbr.mp3", L"MP3", {L"MP3"}, 44100, 2, 0, 2.038},
        {L"tone.aac", L"AAC_ADTS", {L"AAC"}, 44100, 2, 0, 2.044},
        {L"tone.ac3", L"AC3", {L"AC3"}, 44100, 2, 0, 2.020},
        {L"tone.eac3", L"AC3", {L"EAC3"}, 44100, 2, 0, 2.025},
        {L"surround-ac3.mp4", L"MPEG4", {L"AC3"}, 48000, 6, 16, 2.011},
        {L"surround-eac3.mp4", L"MPEG4", {L"EAC3"}, 48000, 6, 16, 2.011},
        {L"clip.mpg", L"MPEG1", {L"MPEG1", L"MP2"}, 44100, 2, 0, 2.011},
        {L"clip.vob", L"MPEG2_PS", {L"MPEG2", L"MP2"}, 44100, 2, 0, 2.011},
        {L"tone.vob", L"MPEG2_PS", {L"MP2"}, 44100, 2, 0, 2.011},
        {L"clip-lpcm.vob", L"MPEG2_PS", {L"MPEG2", L"PCM"}, 48000, 2, 16, 2.004},
        {L"channel-mpeg2.ts", L"MPEG2_TS", {L"MPEG2", L"MP2"}, 48000, 2, 0, 2.010},
        {L"channel-h264.ts", L"MPEG2_TS", {L"MPEG4_H264", L"AC3"}, 48000, 2, 0, 2.005},
        {L"clip-hevc.ts", L"MPEG2_TS", {L"MPEGH_H265", L"EAC3"}, 44100, 2, 0, 2.006},
        {L"clip.m2ts", L"MPEG2_TTS", {L"MPEG4_H264", L"AC3"}, 44100, 2, 0, 2.020},
        {L"clip-aac.m2ts", L"MPEG2_TTS", {L"MPEG4_H264", L"AAC"}, 44100, 2, 0, 2.023},
        {L"clip-mp2.m2ts", L"MPEG2_TTS", {L"MPEG4_H264", L"MP2"}, 44100, 2, 0, 2.011},
        {L"clip-eac3.m2ts", L"MPEG2_TTS", {L"MPEG4_H264", L"EAC3"}, 44100, 2, 0, 2.006},
        {L"clip.dv", L"DV", {L"DV", L"PCM"}, 44100, 2, 16, 2.000},
        // Its header claims 16,000 bytes a second, which would make it 5.568 s long.
        {L"tone-ima.wav", L"WAVE", {nullptr}, 44100, 2, 4, 2.006},
        // ffprobe counts a hundred frames of 20 ms in each.
        {L"tone.amr", L"AMR", {L"AMR"}, 8000, 1, 0, 2.000},
        {L"tone.awb", L"AWB", {L"AMR_WB"}, 16000, 1, 0, 2.000},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.file);
        const auto content = Detect(ReadFileBytes(MediaFile(test.file)));
        ASSERT_TRUE(content);
        EXPECT_STREQ(content->container, test.container);
        ASSERT_EQ(content->streams.size(), test.formats.size());
        for (size_t index = 0; index < test.formats.size(); ++index)
            EXPECT_STREQ(content->streams[index].format, test.formats[index]) << index;
        const auto& audio = content->streams.back();
        EXPECT_EQ(audio.type, StreamType::Audio);
        EXPECT_EQ(audio.samplingRate, test.samplingRate);
        EXPECT_EQ(audio.channels, test.channels);
        EXPECT_EQ(audio.bitsPerSample, test.bitsPerSample);
        EXPECT_NEAR(content->seconds, test.seconds, 0.16);
    }
}

// Streams that no writer at hand makes, and layouts that ffmpeg does not write: AMR, MIDI, ADIF, MPEG audio behind an
// APE tag, before tags at the end or with a VBRI header, a transport stream whose audio packets do not begin with a
// frame, as broadcasters send them, and IMA ADPCM without a count of its samples.
TEST(ContentDetection, TellsStreamsBuiltByHand)
{
    using Support::Bytes;
    using Support::Hex;
    const auto repeated = [](const Bytes& bytes, size_t count) {
        Bytes all;
        for (size_t index = 0; index < count; ++index)
            all.insert(all.end(), bytes.begin(), bytes.end());
        return all;
    };
    const auto midi = Hex("'MThd' 00000006 0000 0001 0060 'MTrk' 00000004 00FF2F00");

    // An ADIF header: constant 128 kbit/s, one program configuration of one stereo element at 44.1 kHz.
    const auto adif = Hex("'ADIF' 003e8000 000000a0 80000400") + Bytes(32000 - 16);

    // A tag that counts 16,000 bytes of items and its footer, as long as a second of the stream; then an ID3v1 tag.
    const auto tone = ReadFileBytes(MediaFile(L"tone-cbr.mp3"));
    const auto apeFooter = Hex("'APETAGEX' D0070000 A03E0000 00000000 00000000 0000000000000000");
    const auto tagsAtTheEnd = tone + Bytes(16000) + apeFooter + Hex("'TAG'") + Bytes(125);

    // Five frames of MPEG-1 layer III at 128 kbit/s and 44.1 kHz, of 417 bytes; the first's header counts 100.
    Bytes vbri = repeated(Hex("FFFB9064") + Bytes(413), 5);
    const auto vbriHeader = Hex("'VBRI' 0001 0000 0050 00000000 00000064");
    std::ranges::copy(vbriHeader, vbri.begin() + 36);

    // The programme's audio on PID 0x101, its first packet cut 100 bytes into a frame.
    const auto mp2 = ReadFileBytes(MediaFile(L"tone.mp2"));
    const auto firstFrame = std::ranges::search(mp2, Hex("FFFD")).begin() - mp2.begin();
    const Bytes cutFrames(mp2.begin() + firstFrame + 100, mp2.begin() + firstFrame + 5000);
    uint8_t counter = 0;
    const auto transportStream =
        Support::SectionPackets(0, {Support::Section(0x00, 1, Hex("0001 E100"))}) +
        Support::SectionPackets(0x100, {Support::Section(0x02, 1, Hex("E101 F000 03E101F000"))}) +
        Support::PesPackets(0x101, 0xC0, 0, cutFrames, counter);

    // Stereo IMA ADPCM at 44.1 kHz in 87 blocks of 1,024 bytes and a piece of one, whose header claims 16,000 bytes a
    // second. Each block holds 1,017 samples: the header's count, or 1 + 2 * (1,024 - 8) / 2.
    const auto imaFormat = Hex("'fmt ' 10000000 1100 0200 44AC0000 803E0000 0004 0400");
    const auto imaCountedFormat = Hex("'fmt ' 14000000 1100 0200 44AC0000 803E0000 0004 0400 0200 F903");
    const auto imaData = Hex("'data' F45D0100") + Bytes(87 * 1024 + 500);
    const auto ima = [&](const Bytes& format) { return Hex("'RIFF' 00000000 'WAVE'") + format + imaData; };

    const struct
    {
        Bytes file;
        const wchar_t* container;
        const wchar_t* format;
        uint32_t samplingRate;
        uint32_t channels;
        double seconds;
    } kCases[] = {
        // A hundred frames of 20 ms: of 12.2 kbit/s (31 bytes and the mode), and of 23.85 kbit/s wide band (61).
        {Hex("'#!AMR' 0A") + repeated(Hex("3C") + Bytes(31), 100), L"AMR", L"AMR", 8000, 1, 2.0},
        {Hex("'#!AMR-WB' 0A") + repeated(Hex("44") + Bytes(60), 100), L"AWB", L"AMR_WB", 16000, 1, 2.0},
        {midi, L"MIDI", L"MIDI", 0, 0, 0},
        {Hex("'RIFF' 00000000 'RMID' 'data' 1A000000") + midi, L"MIDI", L"MIDI", 0, 0, 0},
        {adif, L"AAC_ADIF", L"AAC", 44100, 2, 32000 * 8 / 128000.0},
        {WithLead(Support::Lead::ApeTag, tone), L"MP3", L"MP3", 44100, 2, 2.038},
        {tagsAtTheEnd, L"MP3", L"MP3", 44100, 2, 2.038},
        {vbri, L"MP3", L"MP3", 44100, 2, 100 * 1152 / 44100.0},
        {transportStream, L"MPEG2_TS", L"MP2", 44100, 2, 0},
        {ima(imaFormat), L"WAVE", nullptr, 44100, 2, 87 * 1017 / 44100.0},
        {ima(imaCountedFormat), L"WAVE", nullptr, 44100, 2, 87 * 1017 / 44100.0},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(&test - kCases);
        const auto content = Detect(test.file);
        ASSERT_TRUE(content);
        EXPECT_STREQ(content->container, test.container);
        ASSERT_EQ(content->streams.size(), 1u);
        EXPECT_STREQ(content->streams[0].format, test.format);
        EXPECT_EQ(content->streams[0].samplingRate, test.samplingRate);
        EXPECT_EQ(content->streams[0].channels, test.channels);
        EXPECT_NEAR(content->seconds, test.seconds, 0.02);
    }
}

// H.264 in its byte-stream format is a container that the splitters' tables name; MPEG-1 and MPEG-2 video elementary
// streams are named by none, and stay of no known kind.
TEST(ContentDetection, TellsH264ElementaryStreamsAndNoMpegVideoOnes)
{
    EXPECT_EQ(GetObjectMediaTypeFromUri(FileUri(MediaFile(L"clip.h264")).c_str()).ToString(),
              L"CONTAINER.H264{VIDEO.MPEG4_H264}");
    const auto clip = ReadFileBytes(MediaFile(L"clip.h264"));
    for (const auto& bytes : {ReadFileBytes(MediaFile(L"clip-aud.h264")), WithLead(Lead::Zeros, clip)})
    {
        const auto content = Detect(bytes);
        ASSERT_TRUE(content);
        EXPECT_STREQ(content->container, L"H264");
        ASSERT_EQ(content->streams.size(), 1u);
        EXPECT_STREQ(content->streams[0].format, L"MPEG4_H264");
    }
    EXPECT_FALSE(Detect(ReadFileBytes(MediaFile(L"clip.m2v"))));
}

// The narrow- and wide-band AMR that GStreamer writes in 3GPP files, of which ffprobe says each is mono.
TEST(ContentDetection, TellsAmrIn3gppFiles)
{
    const struct
    {
        const wchar_t* file;
        const wchar_t* mediaType;
        uint32_t samplingRate;
    } kCases[] = {
        {L"tone-amr.3gp", L"CONTAINER.3GPP{AUDIO.AMR}", 8000},
        {L"tone-awb.3gp", L"CONTAINER.3GPP{AUDIO.AMR_WB}", 16000},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.file);
        EXPECT_EQ(GetObjectMediaTypeFromUri(FileUri(MediaFile(test.file)).c_str()).ToString(), test.mediaType);
        const auto content = Detect(ReadFileBytes(MediaFile(test.file)));
        ASSERT_TRUE(content && content->streams.size() == 1);
        EXPECT_EQ(content->streams[0].samplingRate, test.samplingRate);
        EXPECT_EQ(content->streams[0].channels, 1u);
        EXPECT_NEAR(content->seconds, 2.0, 0.03);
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

// Where the clusters would begin, or in the first one before its first block is whole, noise: nothing is there to play,
// and no splitter is to be handed the file. Wine's parser handed one waits for ever for the frames of its tracks. Noise
// after the first block leaves a file that is told, for what is there.
TEST(ContentDetection, MatroskaWhoseBodyIsNoiseIsRefused)
{
    for (const wchar_t* name : {L"clip.mkv", L"clip-vp8.webm"})
    {
        const std::vector<std::byte> bytes = ReadFileBytes(MediaFile(name));
        const auto cluster = std::ranges::search(bytes, Hex("1F43B675")).begin();
        // The first block follows the cluster's time code of 0.
        const Bytes timeCode = Hex("E78100A3");
        const auto block = std::search(cluster, bytes.end(), timeCode.begin(), timeCode.end()) + 3;
        ASSERT_LT(block + 1, bytes.end()) << name;
        ASSERT_NE(std::to_integer<int>(block[1]) & 0x80, 0) << name; // A size of one byte.
        const auto blockEnd = block + 2 + (std::to_integer<int>(block[1]) & 0x7F);

        const struct
        {
            const char* pszFrom;
            std::vector<std::byte>::const_iterator from;
            bool bTold;
        } cases[] = {
            {"the first cluster", cluster, false},
            {"its size", cluster + 4, false},
            {"its first block's size", block + 1, false},
            {"that block's track", block + 2, false},
            {"the second block", blockEnd, true},
        };
        for (const auto& [pszFrom, from, bTold] : cases)
        {
            for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            {
                SCOPED_TRACE(testing::Message() << name << ", noise from " << pszFrom << ", seed " << seed);
                std::vector<std::byte> noisy = bytes;
                std::generate(noisy.begin() + (from - bytes.begin()), noisy.end(),
                              [random = std::mt19937(seed)]() mutable { return static_cast<std::byte>(random()); });
                EXPECT_EQ(bTold, Detect(noisy).has_value());
            }
        }
    }
}

// Noise from the first or the second tag of media on, before the tags of both streams have come: no splitter is to be
// handed the file, since Wine's parser handed one waits for ever. Noise after them leaves a file that is told.
TEST(ContentDetection, FlvWhoseTagsAreNoiseIsRefused)
{
    for (const wchar_t* name : {L"clip.flv", L"clip-h264.flv"})
    {
        const std::vector<std::byte> bytes = ReadFileBytes(MediaFile(name));
        // The tags, each of 11 bytes of header, its body and its size again, begin after the header and a size of 0.
        std::vector<size_t> tags;
        for (size_t at = 9 + 4; at + 11 <= bytes.size() && tags.size() < 4;)
        {
            tags.push_back(at);
            const size_t size = std::to_integer<size_t>(bytes[at + 1]) << 16 |
                                std::to_integer<size_t>(bytes[at + 2]) << 8 | std::to_integer<size_t>(bytes[at + 3]);
            at += 11 + size + 4;
        }
        ASSERT_EQ(tags.size(), 4u) << name;
        ASSERT_EQ(std::to_integer<int>(bytes[tags[0]]), 18) << name; // The script.
        ASSERT_NE(std::to_integer<int>(bytes[tags[1]]), std::to_integer<int>(bytes[tags[2]])) << name;

        const struct
        {
            const char* pszFrom;
            size_t from;
            bool bTold;
        } cases[] = {
            {"the first tag of media", tags[1], false},
            {"the second", tags[2], false},
            {"the third", tags[3], true},
        };
        for (const auto& [pszFrom, from, bTold] : cases)
        {
            for (const unsigned seed : {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u})
            {
                SCOPED_TRACE(testing::Message() << name << ", noise from " << pszFrom << ", seed " << seed);
                std::vector<std::byte> noisy = bytes;
                std::generate(noisy.begin() + static_cast<std::ptrdiff_t>(from), noisy.end(),
                              [random = std::mt19937(seed)]() mutable { return static_cast<std::byte>(random()); });
                EXPECT_EQ(bTold, Detect(noisy).has_value());
            }
        }
    }
}

namespace
{
using Damage = std::optional<size_t>;

struct DamageCase
{
    const char* pszFile;
    Bytes file;
    Damage expected;
};

void ExpectDamageAt(std::optional<uint64_t> (*walk)(ContentDetection::ByteSource&), std::span<const DamageCase> cases)
{
    for (const auto& [pszFile, file, expected] : cases)
    {
        ContentDetection::MemorySource source(file);
        const auto found = walk(source);
        EXPECT_EQ(found ? Damage(static_cast<size_t>(*found)) : Damage(), expected) << pszFile;
    }
}

Bytes Overwritten(Bytes bytes, size_t at, size_t count)
{
    std::fill_n(bytes.begin() + static_cast<ptrdiff_t>(at), std::min(count, bytes.size() - at), std::byte{0x55});
    return bytes;
}

Bytes FirstOf(const Bytes& bytes, size_t count)
{
    return {bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(count)};
}
} // namespace

// Where the damage of a Matroska file begins: where the end of the file cuts an element short, or, where bytes are
// noise in place of an element, the block before them, in whose payload the noise most likely began. Nothing where
// the part before holds no block of a track.
TEST(StructureWalk, FindsWhereMatroskaBreaksOff)
{
    constexpr size_t kHeaderSize = 4 + 8; // Of a cluster or the segment, with its size in eight bytes.
    const Bytes ebml = Element(0x1A45DFA3, Element(0x4282, BytesOf("matroska")));
    const auto tracksOf = [](bool numbered, bool twoTracks = false) {
        const auto entryOf = [&](uint8_t number) {
            const Bytes numberElement = numbered ? Element(0xD7, {std::byte{number}}) : Bytes();
            return Element(0xAE, numberElement + Element(0x83, {std::byte{2}}) + Element(0x86, BytesOf("A_OPUS")));
        };
        return Element(0x1654AE6B, entryOf(1) + (twoTracks ? entryOf(2) : Bytes()));
    };
    const auto blockOf = [](uint8_t track, std::optional<uint64_t> size = std::nullopt) {
        return Element(0xA3, Bytes{std::byte{static_cast<uint8_t>(0x80 | track)}} + Bytes(40, std::byte{0x11}), size);
    };
    const Bytes timeCode = Element(0xE7, {std::byte{0}});
    const Bytes block = blockOf(1);
    const Bytes tracks = tracksOf(true);
    const Bytes cluster = Element(0x1F43B675, timeCode + block + block);
    const Bytes cues = Element(0x1C53BB6B, Bytes(20, std::byte{0x22}));
    const auto fileOf = [&](const Bytes& body) { return ebml + Element(0x18538067, body); };
    const Bytes file = fileOf(tracks + cluster + cluster + cues);

    const size_t firstCluster = ebml.size() + kHeaderSize + tracks.size();
    const size_t secondBlock = firstCluster + kHeaderSize + timeCode.size() + block.size();
    const size_t secondCluster = firstCluster + cluster.size();
    const size_t fourthBlock = secondCluster + kHeaderSize + timeCode.size() + block.size();
    const size_t cuesAt = secondCluster + cluster.size();
    const Bytes strayBlock = Element(0x1F43B675, timeCode + blockOf(2) + block);
    const Bytes longBlock = Element(0x1F43B675, timeCode + blockOf(1, 1000) + block);
    const Bytes openCluster = Element(0x1F43B675, timeCode + block + block, kUnknownSize);

    const DamageCase cases[] = {
        {"whole", file, {}},
        {"cut in its last block", FirstOf(file, fourthBlock + 10), fourthBlock},
        {"cut in a cluster's header", FirstOf(file, secondCluster + 5), secondCluster},
        {"cut in the cues", FirstOf(file, cuesAt + 15), cuesAt},
        {"noise for the fourth block", Overwritten(file, fourthBlock, block.size()), fourthBlock - block.size()},
        {"noise for the second block, which leaves no block whole", Overwritten(file, secondBlock, block.size()), {}},
        {"cut before a block of each track", fileOf(tracksOf(true, true) + cluster + FirstOf(cluster, 20)), {}},
        {"noise for the second cluster", Overwritten(file, secondCluster, 16), secondBlock},
        {"a block of an unlisted track", fileOf(tracks + cluster + strayBlock), secondBlock},
        {"a block longer than its cluster", fileOf(tracks + cluster + longBlock), secondBlock},
        {"noise after the cues", fileOf(tracks + cluster + cluster + cues + Bytes(16, std::byte{0x55})),
         cuesAt + cues.size()},
        {"noise after the segment", file + Bytes(16, std::byte{0x55}), {}},
        {"noise after a cluster of unknown size", fileOf(tracks + openCluster + Bytes(16, std::byte{0x55})),
         secondBlock},
        {"clusters of unknown size", fileOf(tracks + openCluster + openCluster + cues), {}},
        {"tracks without numbers", fileOf(tracksOf(false) + strayBlock), {}},
        {"tags of unknown size",
         fileOf(tracks + cluster + Element(0x1254C367, Bytes(8, std::byte{0x55}), kUnknownSize)),
         {}},
        {"no Matroska", Bytes(64, std::byte{0x55}), {}},
    };
    ExpectDamageAt(ContentDetection::MatroskaDamageStart, cases);
}

// Where the damage of an FLV file begins: at a tag that is cut short, of no kind of the file, or followed by a size
// that is not its own and then no tag. A wrong size before a tag is the writer's mistake. Nothing where the part
// before holds no tag of a stream that the header names.
TEST(StructureWalk, FindsWhereFlvBreaksOff)
{
    constexpr size_t kTagHeaderSize = 11;
    const auto tagOf = [](uint8_t type, size_t size, uint32_t streamId = 0, std::optional<uint32_t> trailer = {}) {
        Bytes tag = {std::byte{type}};
        for (const uint32_t field : {static_cast<uint32_t>(size), 0u})
        {
            for (const int shift : {16, 8, 0})
                tag.push_back(static_cast<std::byte>(field >> shift));
        }
        tag.push_back(std::byte{0});
        for (const int shift : {16, 8, 0})
            tag.push_back(static_cast<std::byte>(streamId >> shift));
        tag.resize(tag.size() + size, std::byte{0x33});
        for (const int shift : {24, 16, 8, 0})
            tag.push_back(
                static_cast<std::byte>(trailer.value_or(static_cast<uint32_t>(kTagHeaderSize + size)) >> shift));
        return tag;
    };
    const Bytes header = BytesOf("FLV\x01\x05") + Hex("00000009 00000000");
    const Bytes script = tagOf(18, 30);
    const Bytes video = tagOf(9, 50);
    const Bytes audio = tagOf(8, 20);
    const Bytes head = header + script + video + audio;
    const Bytes file = head + video + audio;
    const size_t audioAt = header.size() + script.size() + video.size();
    const Bytes noise(64, std::byte{0x55});

    const DamageCase cases[] = {
        {"whole", file, {}},
        {"whole but for its last size", FirstOf(file, file.size() - 4), {}},
        {"cut in its fourth tag", FirstOf(file, head.size() + 15), head.size()},
        {"cut in its last size", FirstOf(file, file.size() - 2), file.size() - 4},
        {"cut before a tag of each stream", FirstOf(file, audioAt + 15), {}},
        {"a wrong size, then noise", head + tagOf(9, 50, 0, 7) + noise, head.size()},
        {"a wrong size, then a tag", head + tagOf(9, 50, 0, 7) + audio, {}},
        {"a tag of no kind of the file", head + tagOf(7, 20) + video, head.size()},
        {"a tag of another stream", head + tagOf(8, 20, 1) + video, head.size()},
        {"no FLV", noise, {}},
    };
    ExpectDamageAt(ContentDetection::FlvDamageStart, cases);
}

// A cut AIFF file of linear PCM is read as its whole frames alone, under headers that say so. Nothing where the sound
// is whole or compressed.
TEST(StructureWalk, FindsTheWholeFramesOfACutAiff)
{
    // Two channels of 16 bits: frames of four bytes. The sound begins 54 bytes in, or 56 with an offset of 2.
    const auto fileOf = [](std::string_view form, std::string_view compression, uint32_t offset) {
        const Bytes common = Hex("0002 0000000A 0010 400EAC44000000000000") + BytesOf(compression);
        const Bytes frames(40, std::byte{0x11});
        const Bytes sound = Hex("0000000" + std::to_string(offset) + " 00000000") + Bytes(offset) + frames;
        const auto chunk = [](std::string_view id, const Bytes& body) {
            const auto size = static_cast<uint32_t>(body.size());
            Bytes bytes = BytesOf(id);
            for (const int shift : {24, 16, 8, 0})
                bytes.push_back(static_cast<std::byte>(size >> shift));
            return bytes + body;
        };
        const Bytes body = BytesOf(form) + chunk("COMM", common) + chunk("SSND", sound);
        return chunk("FORM", body);
    };
    const Bytes plain = fileOf("AIFF", "", 0);
    const Bytes offsetSound = fileOf("AIFF", "", 2);
    const Bytes little = fileOf("AIFC", "sowt", 0);
    using Fields = std::vector<std::pair<uint64_t, uint32_t>>;
    const struct
    {
        const char* pszFile;
        Bytes file;
        std::optional<std::pair<uint64_t, Fields>> expected;
    } cases[] = {
        {"whole", plain, {}},
        {"cut within its fourth frame", FirstOf(plain, 54 + 13), {{66, {{4, 58}, {22, 3}, {42, 20}}}}},
        {"cut at the end of its ninth frame", FirstOf(plain, 54 + 36), {{90, {{4, 82}, {22, 9}, {42, 44}}}}},
        {"cut within its first frame", FirstOf(plain, 54 + 3), {{0, {}}}},
        {"cut after an offset", FirstOf(offsetSound, 56 + 9), {{64, {{4, 56}, {22, 2}, {42, 18}}}}},
        {"AIFC of little-endian PCM, cut", FirstOf(little, 58 + 5), {{62, {{4, 54}, {22, 1}, {46, 12}}}}},
        {"AIFC of a compressed kind, cut", FirstOf(fileOf("AIFC", "ima4", 0), 58 + 5), {}},
        {"no AIFF", FirstOf(fileOf("AIFX", "", 0), 60), {}},
    };
    for (const auto& [pszFile, file, expected] : cases)
    {
        ContentDetection::MemorySource source(file);
        const std::optional<ContentDetection::AiffCut> cut = ContentDetection::AiffCutOf(source);
        std::optional<std::pair<uint64_t, Fields>> found;
        if (cut)
        {
            found.emplace(cut->size, Fields{});
            for (const ContentDetection::HeaderField& field : cut->fields)
                found->second.emplace_back(field.offset, field.value);
        }
        EXPECT_EQ(found, expected) << pszFile;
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

TEST(ContentDetection, FlacIsFoundBehindAnId3Tag)
{
    const auto content = Detect(WithLead(Lead::Id3Tag, ReadFileBytes(MediaFile(L"tagged.flac"))));
    ASSERT_TRUE(content);
    EXPECT_STREQ(content->container, L"FLAC");
    EXPECT_NEAR(content->seconds, 2.0, 0.01);
}
