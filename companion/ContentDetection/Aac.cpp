#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

constexpr uint32_t kSamplingRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000,
                                       22050, 16000, 12000, 11025, 8000,  7350};
constexpr uint32_t kSamplesPerFrame = 1024;

struct AdtsHeader
{
    uint32_t samplingRate;
    uint32_t channels; // 0 when a program configuration in the stream gives them.
    uint64_t length;
    uint32_t samples;
};

std::optional<AdtsHeader> ParseAdtsHeader(ByteSpan bytes)
{
    constexpr unsigned kHeaderSize = 7;
    BitReader bits(bytes);
    if (bits.Bits(12) != 0xFFF)
        return std::nullopt;
    bits.Skip(1); // MPEG-4 or MPEG-2.
    const uint32_t layer = bits.Bits(2);
    const bool noCheck = bits.Flag();
    bits.Skip(2); // Profile.
    const uint32_t rateIndex = bits.Bits(4);
    bits.Skip(1);
    const uint32_t configuration = bits.Bits(3);
    bits.Skip(4);
    const uint32_t length = bits.Bits(13);
    bits.Skip(11); // Buffer fullness.
    const uint32_t blocks = bits.Bits(2) + 1;
    if (!bits.Ok() || layer != 0 || rateIndex >= std::size(kSamplingRates) || length < kHeaderSize + (noCheck ? 0 : 2))
        return std::nullopt;
    constexpr uint32_t kChannels[] = {0, 1, 2, 3, 4, 5, 6, 8};
    return AdtsHeader{kSamplingRates[rateIndex], kChannels[configuration], length, blocks * kSamplesPerFrame};
}

FrameSize AdtsFrameSize(ByteReader frame)
{
    const auto header = ParseAdtsHeader(frame.Rest());
    return header ? FrameSize{header->length, header->samples} : FrameSize{};
}

} // namespace

std::optional<AudioFrame> DescribeAdtsFrame(ByteSpan frame)
{
    const auto header = ParseAdtsHeader(frame);
    if (!header)
        return std::nullopt;
    return AudioFrame{{StreamType::Audio, L"AAC", header->samplingRate, header->channels}, header->length};
}

std::optional<ContentDescription> DetectAdts(Region file)
{
    // Frames follow a tag or zero bytes; the frame after the first must agree with it.
    constexpr size_t kMaxLead = 4096;
    const Region afterTags = SkipId3Tags(file);
    Fields head = afterTags.Head(kMaxLead + 16);
    while (!head.Empty() && head.Position() < kMaxLead && head.Rest()[0] == std::byte{0})
        head.Skip(1);
    const Region audio = afterTags.From(head.Position());

    const Fields start = audio.Head(16);
    const auto first = ParseAdtsHeader(start.Rest());
    if (!first)
        return std::nullopt;
    if (first->length < audio.Size())
    {
        const auto second = ParseAdtsHeader(audio.From(first->length).Head(16).Rest());
        if (!second || second->samplingRate != first->samplingRate)
            return std::nullopt;
    }
    const StreamDescription stream{StreamType::Audio, L"AAC", first->samplingRate, first->channels};
    return ContentDescription{L"AAC_ADTS", {stream}, SecondsOfFrames(audio, first->samplingRate, AdtsFrameSize)};
}

// An ADIF file is one header and raw blocks; the header's program configuration gives the rate and channels, and a
// stream of constant rate its playing time.
std::optional<ContentDescription> DetectAdif(Region file)
{
    constexpr size_t kLongestHeader = 64;
    Fields head = file.Head(kLongestHeader);
    if (!head.Match("ADIF"))
        return std::nullopt;

    BitReader bits(head.Rest());
    if (bits.Flag()) // A copyright identifier of 72 bits follows.
        bits.Skip(72);
    bits.Skip(2); // Original or copy, home.
    const bool variableRate = bits.Flag();
    const uint32_t bitRate = bits.Bits(23);
    bits.Skip(4); // Program configurations, less one: the first is described.
    if (!variableRate)
        bits.Skip(20); // Buffer fullness.

    bits.Skip(4 + 2); // Element tag, object type.
    const uint32_t rateIndex = bits.Bits(4);
    const uint32_t front = bits.Bits(4);
    const uint32_t side = bits.Bits(4);
    const uint32_t back = bits.Bits(4);
    const uint32_t lowFrequency = bits.Bits(2);
    bits.Skip(3 + 4); // Associated data, coupling elements.
    // Mono and stereo mixdowns, each an element number; a matrix mixdown, an index and a flag.
    for (const unsigned size : {4, 4, 3})
        bits.Skip(bits.Flag() ? size : 0);
    uint32_t channels = lowFrequency;
    for (uint32_t element = 0; element < front + side + back; ++element)
    {
        channels += bits.Flag() ? 2 : 1;
        bits.Skip(4);
    }

    if (!bits.Ok() || rateIndex >= std::size(kSamplingRates))
        return ContentDescription{L"AAC_ADIF", {{StreamType::Audio, L"AAC"}}};
    const StreamDescription stream{StreamType::Audio, L"AAC", kSamplingRates[rateIndex], channels};
    return ContentDescription{L"AAC_ADIF", {stream}, variableRate ? 0 : Seconds(file.Size() * 8.0, bitRate)};
}

} // namespace ContentDetection
