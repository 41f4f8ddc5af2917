#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

struct DolbyFrame
{
    bool enhanced;
    uint32_t samplingRate;
    uint32_t channels;
    uint64_t length;
    uint32_t samples;
    bool independent; // Dependent frames of an enhanced stream add channels to the independent one before them.
};

// Of AC-3 by the frame size code, in kbit/s.
constexpr uint16_t kBitRates[] = {32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384, 448, 512, 576, 640};
constexpr uint32_t kSamplingRates[] = {48000, 44100, 32000};
constexpr uint32_t kChannelsOfMode[] = {2, 1, 2, 3, 3, 4, 4, 5};
constexpr uint32_t kSamplesPerBlock = 256;

// A frame of AC-3 (bit stream identifiers up to 10) or of enhanced AC-3 (11 to 16).
std::optional<DolbyFrame> ParseDolbyFrame(ByteSpan bytes)
{
    BitReader bits(bytes);
    if (bits.Bits(16) != 0x0B77)
        return std::nullopt;
    BitReader peek = bits;
    peek.Skip(24);
    const uint32_t identifier = peek.Bits(5);

    DolbyFrame frame{};
    if (identifier <= 10)
    {
        bits.Skip(16); // Check.
        const uint32_t rateCode = bits.Bits(2);
        const uint32_t sizeCode = bits.Bits(6);
        bits.Skip(5 + 3);
        const uint32_t mode = bits.Bits(3);
        if (mode & 1 && mode != 1)
            bits.Skip(2); // Centre mix level.
        if (mode & 4)
            bits.Skip(2); // Surround mix level.
        if (mode == 2)
            bits.Skip(2); // Surround mode.
        const bool lowFrequency = bits.Flag();
        if (!bits.Ok() || rateCode == 3 || sizeCode / 2 >= std::size(kBitRates))
            return std::nullopt;
        frame.samplingRate = kSamplingRates[rateCode];
        frame.channels = kChannelsOfMode[mode] + lowFrequency;
        // Two-byte words: 44.1 kHz frames take one more for every odd code.
        const uint32_t bitRate = kBitRates[sizeCode / 2];
        frame.length = rateCode == 1 ? 2 * (bitRate * 320 / 147 + sizeCode % 2) : bitRate * 96000 / frame.samplingRate * 2;
        frame.samples = 6 * kSamplesPerBlock;
        frame.independent = true;
        return frame;
    }
    if (identifier > 16)
        return std::nullopt;

    const uint32_t type = bits.Bits(2);
    bits.Skip(3); // Substream.
    const uint32_t words = bits.Bits(11) + 1;
    const uint32_t rateCode = bits.Bits(2);
    uint32_t blocks = 6;
    if (rateCode == 3)
    {
        const uint32_t reducedCode = bits.Bits(2);
        if (reducedCode == 3)
            return std::nullopt;
        frame.samplingRate = kSamplingRates[reducedCode] / 2;
    }
    else
    {
        constexpr uint32_t kBlocks[] = {1, 2, 3, 6};
        blocks = kBlocks[bits.Bits(2)];
        frame.samplingRate = kSamplingRates[rateCode];
    }
    const uint32_t mode = bits.Bits(3);
    const bool lowFrequency = bits.Flag();
    if (!bits.Ok() || type == 3)
        return std::nullopt;
    frame.enhanced = true;
    frame.channels = kChannelsOfMode[mode] + lowFrequency;
    frame.length = 2 * words;
    frame.samples = blocks * kSamplesPerBlock;
    frame.independent = type != 1;
    return frame;
}

// Dependent frames hold the same time as the independent one that they complete.
FrameSize DolbyFrameSize(ByteReader bytes)
{
    const auto frame = ParseDolbyFrame(bytes.Rest());
    return frame ? FrameSize{frame->length, frame->independent ? frame->samples : 0} : FrameSize{};
}

} // namespace

std::optional<AudioFrame> DescribeDolbyFrame(ByteSpan bytes)
{
    const auto frame = ParseDolbyFrame(bytes);
    if (!frame)
        return std::nullopt;
    const StreamDescription stream{StreamType::Audio, frame->enhanced ? L"EAC3" : L"AC3", frame->samplingRate,
                                   frame->channels};
    return AudioFrame{stream, frame->length};
}

std::optional<ContentDescription> DetectDolby(Region file)
{
    const auto frame = ParseDolbyFrame(file.Head(16).Rest());
    if (!frame)
        return std::nullopt;
    const StreamDescription stream = DescribeDolbyFrame(file.Head(16).Rest())->stream;
    return ContentDescription{L"AC3", {stream}, SecondsOfFrames(file, frame->samplingRate, DolbyFrameSize)};
}

} // namespace ContentDetection
