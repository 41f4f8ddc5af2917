#include "ContentDetection/Formats.h"

namespace ContentDetection
{

// A DV frame is ten DIF sequences of 150 blocks of 80 bytes at 30000/1001 frames a second, or twelve at 25. Each
// sequence opens with a header block, two of subcode and three of video auxiliary data; then come nine audio blocks,
// each before fifteen of video. One audio block's auxiliary data gives the sound's rate and size of sample.
std::optional<ContentDescription> DetectDv(Region file)
{
    constexpr size_t kBlockSize = 80;
    constexpr size_t kSequenceSize = 150 * kBlockSize;
    constexpr uint8_t kFiftyHertz = 0x80;
    constexpr uint8_t kAudioSection = 3;
    constexpr uint8_t kAudioSource = 0x50;

    Fields sequence = file.Head(kSequenceSize);
    ByteReader header = sequence;
    if (header.U8() >> 5 != 0 || !header.Skip(2).Ok())
        return std::nullopt;
    const bool fiftyHertz = header.U8() & kFiftyHertz;
    const double frameSize = (fiftyHertz ? 12 : 10) * double{kSequenceSize};
    const double framesPerSecond = fiftyHertz ? 25 : 30000.0 / 1001;
    ContentDescription content{L"DV", {{StreamType::Video, L"DV"}}, Seconds(file.Size(), frameSize * framesPerSecond)};

    for (size_t block = 6; block < 150; block += 16)
    {
        ByteReader audio = ByteReader(sequence).Skip(block * kBlockSize);
        const uint8_t section = audio.U8() >> 5;
        const uint8_t pack = audio.Skip(2).U8();
        const uint8_t rateAndSize = audio.Skip(3).U8();
        if (!audio.Ok() || section != kAudioSection || pack != kAudioSource)
            continue;
        constexpr uint32_t kRates[] = {48000, 44100, 32000};
        constexpr uint32_t kBits[] = {16, 12, 20};
        const uint32_t rate = rateAndSize >> 3 & 7;
        const uint32_t bits = rateAndSize & 7;
        StreamDescription stream{StreamType::Audio, L"PCM", 0, 2};
        stream.samplingRate = rate < std::size(kRates) ? kRates[rate] : 0;
        stream.bitsPerSample = bits < std::size(kBits) ? kBits[bits] : 0;
        content.streams.push_back(stream);
        break;
    }
    return content;
}

} // namespace ContentDetection
