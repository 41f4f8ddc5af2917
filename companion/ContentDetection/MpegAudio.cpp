#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

// In kbit/s, by the header's index.
constexpr uint16_t kMpeg1Bitrates[3][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
};
constexpr uint16_t kMpeg2Bitrates[2][15] = {
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr uint32_t kMpeg1SamplingRates[] = {44100, 48000, 32000};
constexpr const wchar_t* kLayerNames[] = {L"MP1", L"MP2", L"MP3"};

struct Frame
{
    bool mpeg1;
    unsigned layer;
    uint32_t bitrate;
    uint32_t samplingRate;
    uint32_t channels;
    uint32_t samples;
    uint32_t size;
};

std::optional<Frame> ParseFrameHeader(uint32_t header)
{
    enum Version
    {
        Mpeg25,
        Reserved,
        Mpeg2,
        Mpeg1
    };
    const unsigned version = header >> 19 & 3;
    const unsigned layer = 4 - (header >> 17 & 3);
    const unsigned bitrateIndex = header >> 12 & 0xF;
    const unsigned rateIndex = header >> 10 & 3;
    const unsigned padding = header >> 9 & 1;
    if (header >> 21 != 0x7FF || version == Reserved || layer == 4 || bitrateIndex % 15 == 0 || rateIndex == 3)
        return std::nullopt;

    Frame frame{version == Mpeg1, layer};
    frame.bitrate = 1000 * (frame.mpeg1 ? kMpeg1Bitrates[layer - 1] : kMpeg2Bitrates[layer > 1])[bitrateIndex];
    frame.samplingRate = kMpeg1SamplingRates[rateIndex] / (frame.mpeg1 ? 1 : version == Mpeg2 ? 2 : 4);
    frame.channels = (header >> 6 & 3) == 3 ? 1 : 2;
    frame.samples = layer == 1 ? 384 : layer == 3 && !frame.mpeg1 ? 576 : 1152;

    const uint32_t slot = layer == 1 ? 4 : 1;
    frame.size = (frame.samples / 8 / slot * frame.bitrate / frame.samplingRate + padding) * slot;
    return frame;
}

// Any bytes can look like one header, but hardly like several that follow each other exactly.
std::optional<Frame> ConfirmedFrame(ByteReader reader)
{
    constexpr int kFramesNeeded = 4;

    const auto first = ParseFrameHeader(ByteReader(reader).U32BE());
    for (int count = 0; first && count < kFramesNeeded; ++count)
    {
        const auto frame = ParseFrameHeader(ByteReader(reader).U32BE());
        if (!frame || frame->layer != first->layer || frame->samplingRate != first->samplingRate)
            return std::nullopt;
        reader.Skip(frame->size);
    }
    return first;
}

// A file of variable bit rate counts its frames in the first one.
double PlaySeconds(Region audio, const Frame& first)
{
    constexpr uint32_t kHasFrameCount = 1;

    const size_t sideInformation = first.mpeg1 ? (first.channels == 1 ? 17 : 32) : (first.channels == 1 ? 9 : 17);
    Fields tag = audio.From(4 + sideInformation).Head(12);
    if ((tag.Match("Xing") || tag.Match("Info")) && tag.U32BE() & kHasFrameCount)
        return Seconds(static_cast<double>(tag.U32BE()) * first.samples, first.samplingRate);
    // Another encoder's header stands at a fixed place, and always counts the frames.
    constexpr uint64_t kVbriOffset = 36;
    Fields vbri = audio.From(kVbriOffset).Head(18);
    if (vbri.Match("VBRI") && vbri.Skip(10).Ok())
        return Seconds(static_cast<double>(vbri.U32BE()) * first.samples, first.samplingRate);
    return Seconds(audio.Size(), first.bitrate / 8);
}

// An APE tag that opens with its header: 32 bytes, then the items and a footer of the size that the header gives.
Region SkipApeTag(Region file)
{
    constexpr uint32_t kIsHeader = 1u << 29;
    Fields header = file.Head(24);
    if (!header.Match("APETAGEX"))
        return file;
    const uint32_t size = header.Skip(4).U32LE();
    const uint32_t flags = header.Skip(4).U32LE();
    return header.Ok() && (flags & kIsHeader) ? file.From(32 + uint64_t{size}) : file;
}

// ID3v2 and APE tags, in either order.
Region SkipLeadingTags(Region file)
{
    constexpr int kMaxTags = 8;
    for (int tags = 0; tags < kMaxTags; ++tags)
    {
        const Region rest = SkipApeTag(SkipId3Tags(file));
        if (rest.Size() == file.Size())
            break;
        file = rest;
    }
    return file;
}

// An ID3v1 tag of 128 bytes and an APE tag that ends with its footer are not audio: a constant rate's playing time
// leaves them out.
Region WithoutTrailingTags(Region audio)
{
    constexpr uint64_t kId3v1Size = 128;
    constexpr uint64_t kApeFooterSize = 32;
    constexpr uint32_t kHasHeader = 1u << 31;

    if (audio.Size() >= kId3v1Size && audio.From(audio.Size() - kId3v1Size).StartsWith("TAG"))
        audio = audio.First(audio.Size() - kId3v1Size);
    if (audio.Size() < kApeFooterSize)
        return audio;
    Fields footer = audio.From(audio.Size() - kApeFooterSize).Head(24);
    if (!footer.Match("APETAGEX"))
        return audio;
    const uint64_t size = footer.Skip(4).U32LE();
    const uint32_t flags = footer.Skip(4).U32LE();
    const uint64_t whole = size + (flags & kHasHeader ? kApeFooterSize : 0);
    return audio.First(audio.Size() - std::min(whole, audio.Size()));
}

} // namespace

Region SkipId3Tags(Region file)
{
    constexpr int kMaxTags = 8;
    constexpr unsigned kHeaderSize = 10;
    constexpr uint8_t kHasFooter = 0x10;

    for (int tags = 0; tags < kMaxTags && file.StartsWith("ID3"); ++tags)
    {
        Fields header = file.From(5).Head(5);
        const unsigned frameSize = header.U8() & kHasFooter ? 2 * kHeaderSize : kHeaderSize;
        uint64_t size = 0;
        while (!header.Empty())
            size = size << 7 | (header.U8() & 0x7F);
        file = file.From(frameSize + size);
    }
    return file;
}

std::optional<AudioFrame> DescribeMpegAudioFrame(ByteSpan frame)
{
    ByteReader reader(frame);
    const uint32_t header = reader.U32BE();
    const auto parsed = reader.Ok() ? ParseFrameHeader(header) : std::nullopt;
    if (!parsed)
        return std::nullopt;
    const StreamDescription stream{StreamType::Audio, kLayerNames[parsed->layer - 1], parsed->samplingRate,
                                   parsed->channels};
    return AudioFrame{stream, parsed->size};
}

std::optional<ContentDescription> DetectMpegAudio(Region file)
{
    constexpr size_t kMaxJunk = 4096;
    constexpr size_t kRoomForFrames = 12288;

    // Bytes other than zeros before the first frame are put up with behind a tag, or where they are fewer than the
    // frame's own, as a capture that starts within a frame leaves them: other containers also carry such frames, so a
    // frame further on is not taken. Nor is a header right after a byte 0xFF, which every byte of a run of them starts.
    const Region afterTags = SkipLeadingTags(file);
    const bool tagged = afterTags.Size() < file.Size();
    const Region audio = WithoutTrailingTags(afterTags);
    Fields fields = audio.Head(kMaxJunk + kRoomForFrames);
    bool junk = false;
    uint8_t previous = 0;
    while (!fields.Empty() && fields.Position() <= kMaxJunk)
    {
        const size_t lead = fields.Position();
        const auto frame = ConfirmedFrame(fields);
        if (frame && (tagged || !junk || (lead < frame->size && previous != 0xFF)))
        {
            const wchar_t* name = kLayerNames[frame->layer - 1];
            const StreamDescription stream{StreamType::Audio, name, frame->samplingRate, frame->channels};
            return ContentDescription{name, {stream}, PlaySeconds(audio.From(lead), *frame)};
        }
        previous = fields.U8();
        junk = junk || previous != 0;
    }
    return std::nullopt;
}

} // namespace ContentDetection
