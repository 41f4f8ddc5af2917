/*
 * Builds file headers in memory and works out the sizes they announce; no state is kept between
 * calls. The WAV and AIFF headers go through CHeaderWriter, which appends fields in the byte order
 * fixed at its construction, while the ADTS header is packed into a single integer. For WAV, the
 * result of WavPadding is computed first and passed to MakeWavHeader. The AIFF functions divide by
 * the frame size, so CanDescribeAsAiff has to hold before they are called.
 */
#include "DirectShowFilter/Packagers/FileHeaders.h"

#include "Foundation/Bytes/ByteReader.h"

#include <algorithm>
#include <bit>
#include <string_view>

namespace
{

// Leaves room for the header bytes that the enclosing chunk size adds on top within 32 bits.
constexpr uint32_t kLargestAnnouncedSize = 0x7FFFFFFF;
// RIFF, its size and WAVE take 12 bytes; the tags and sizes of the two chunks take 16.
constexpr uint32_t kWavHeaderOverhead = 28; // All but the format block and its padding.

class CHeaderWriter
{
public:
    explicit CHeaderWriter(std::endian order) : m_order(order) {}

    void Tag(std::string_view tag) { m_bytes.insert(m_bytes.end(), tag.begin(), tag.end()); }
    void Bytes(std::span<const uint8_t> bytes) { m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end()); }
    void Zeros(size_t count) { m_bytes.resize(m_bytes.size() + count); }
    void U16(uint64_t value) { Number(value, 2); }
    void U32(uint64_t value) { Number(value, 4); }

    std::vector<uint8_t> Finish() { return std::move(m_bytes); }

private:
    // Keeps only the low bytes of the value. In big-endian order with size 2, 0x1234 is shifted by
    // 8 and then by 0, which gives 12 34.
    void Number(uint64_t value, int size)
    {
        for (int i = 0; i < size; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> 8 * (m_order == std::endian::little ? i : size - 1 - i)));
    }

    const std::endian m_order;
    std::vector<uint8_t> m_bytes;
};

uint32_t AiffFrameSize(const WaveFields& format)
{
    // Counts whole bytes per sample: 24-bit stereo gives 6, and less than 8 bits gives 0, which
    // CanDescribeAsAiff refuses.
    return format.channels * (format.bitsPerSample / 8u);
}

unsigned SamplingFrequencyIndex(uint32_t samplesPerSecond)
{
    constexpr uint32_t kRates[] = {96000, 88200, 64000, 48000, 44100, 32000, 24000, 22050, 16000, 12000, 11025, 8000};
    constexpr unsigned kIndexOf44100 = 4;
    // The rates descend, so the first that is not above the given one is the closest from below:
    // 46000 yields 44100, index 4. Below 8000 nothing is found.
    const auto* pRate = std::ranges::find_if(kRates, [&](uint32_t rate) { return rate <= samplesPerSecond; });
    return pRate == std::end(kRates) ? kIndexOf44100 : static_cast<unsigned>(pRate - kRates);
}

} // namespace

WaveFields ReadWaveFields(std::span<const uint8_t> formatBlock)
{
    ByteReader reader(std::as_bytes(formatBlock));
    reader.Skip(2); // The format tag.
    // The order of the reads relies on the braces, which evaluate their elements from left to
    // right.
    return {reader.U16LE(), reader.U32LE(), reader.U32LE(), reader.U16LE(), reader.U16LE()};
}

uint32_t WavPadding(std::span<const uint8_t> formatBlock, bool alignData)
{
    const auto size = static_cast<uint32_t>(formatBlock.size());
    const uint32_t alignment = alignData ? std::max<uint32_t>(ReadWaveFields(formatBlock).blockAlign, 1) : 1;
    const uint32_t padding = (alignment - (kWavHeaderOverhead + size) % alignment) % alignment;
    // An odd chunk gets one more alignment step. A 16-byte block with a block alignment of 3 gives
    // 44 % 3 = 2, so padding 1 and an odd 17; padding 4 makes it 20 and starts the data at 48.
    return (size + padding) % 2 ? padding + alignment : padding;
}

uint32_t WavDataSize(const WaveFields& format, int64_t duration)
{
    const double size = static_cast<double>(duration) / 10'000'000 * format.bytesPerSecond + 0.5;
    // The cap comes before the conversion, since converting a double that is too large for the
    // integer is undefined.
    return static_cast<uint32_t>(std::min<double>(size, kLargestAnnouncedSize));
}

std::vector<uint8_t> MakeWavHeader(std::span<const uint8_t> formatBlock, uint32_t padding, uint32_t dataSize)
{
    const uint64_t formatSize = formatBlock.size() + padding;
    CHeaderWriter header(std::endian::little);
    header.Tag("RIFF");
    // RIFF does not count its own tag and size: a 16-byte block without padding and 1000 data
    // bytes give 1036.
    header.U32(kWavHeaderOverhead + formatSize + dataSize - 8);
    header.Tag("WAVE");
    header.Tag("fmt ");
    header.U32(formatSize);

    // The padding counts among the extra bytes of a block that has such a count.
    header.Bytes(formatBlock.first(kShortestWaveFormat));
    auto rest = formatBlock.subspan(kShortestWaveFormat);
    if (rest.size() >= sizeof(uint16_t))
    {
        header.U16(ByteReader(std::as_bytes(rest)).U16LE() + padding);
        rest = rest.subspan(sizeof(uint16_t));
    }
    header.Bytes(rest);
    header.Zeros(padding);

    header.Tag("data");
    header.U32(dataSize);
    return header.Finish();
}

bool CanDescribeAsAiff(const WaveFields& format)
{
    return AiffFrameSize(format) > 0;
}

// A header made for an announced duration is never rewritten, so it counts every byte of that duration, in whole
// frames: a rate rounded to bytes per millisecond would leave the last ones outside the sound chunk.
uint64_t AiffDataSize(const WaveFields& format, int64_t milliseconds)
{
    const uint64_t size = format.bytesPerSecond * static_cast<uint64_t>(milliseconds) / 1000;
    // At 176400 bytes per second, 5 ms are 882 bytes, of which 880 remain with 4-byte frames.
    return size - size % AiffFrameSize(format);
}

std::vector<uint8_t> MakeAiffHeader(const WaveFields& format, uint64_t dataSize, bool isAnnounced)
{
    CHeaderWriter header(std::endian::big);
    header.Tag("FORM");
    // The 46 is the header's 54 bytes less the tag and size of FORM.
    header.U32((isAnnounced ? std::min<uint64_t>(dataSize, kLargestAnnouncedSize) : dataSize) + 46);
    header.Tag("AIFF");

    header.Tag("COMM");
    header.U32(18);
    header.U16(format.channels);
    header.U32(dataSize / AiffFrameSize(format));
    header.U16(format.bitsPerSample);
    header.Bytes(ToExtendedFloat(format.samplesPerSecond));

    header.Tag("SSND");
    header.U32(dataSize + 8);
    header.Zeros(8); // Offset and block size.
    return header.Finish();
}

std::array<uint8_t, 10> ToExtendedFloat(uint32_t value)
{
    std::array<uint8_t, 10> bytes{};
    if (value == 0)
        return bytes;

    // The mantissa keeps its leading 1.
    constexpr int kExponentBias = 16383;
    CHeaderWriter number(std::endian::big);
    number.U16(kExponentBias + std::bit_width(value) - 1);
    // For 44100, which has 16 bits, the exponent is 16398 and the mantissa starts with 0xAC440000;
    // its lower four bytes stay zero. Zero has to return earlier, because a shift by 32 is
    // undefined.
    number.U32(value << std::countl_zero(value));
    std::ranges::copy(number.Finish(), bytes.begin());
    return bytes;
}

std::array<uint8_t, kAdtsHeaderSize> MakeAdtsHeader(uint32_t samplesPerSecond, unsigned channels, size_t payloadSize)
{
    struct Field
    {
        int bits;
        uint64_t value;
    };
    const Field fields[] = {
        {12, 0xFFF},                                   // Sync word
        {3, 0},                                        // MPEG-4, layer 0
        {1, 1},                                        // No checksum
        {2, 1},                                        // AAC LC
        {4, SamplingFrequencyIndex(samplesPerSecond)}, //
        {1, 0},                                        // Private bit
        {3, channels == 8 ? 7 : channels & 7},         // Channel configuration: 7 stands for 7.1.
        {4, 0},                                        // Originality and copyright bits
        {13, payloadSize + kAdtsHeaderSize},           // Frame length
        {11, 0x7FF},                                   // Buffer fullness: variable bit rate
        {2, 0},                                        // One raw data block
    };

    // The widths add up to 56 bits, exactly the header's 7 bytes. Values are not masked, so a
    // payload above 8184 bytes would spill into the neighbouring fields. 44100 Hz, 2 channels and
    // 300 bytes give FF F1 50 80 26 7F FC.
    uint64_t bits = 0;
    for (const Field& field : fields)
        bits = bits << field.bits | field.value;

    std::array<uint8_t, kAdtsHeaderSize> header;
    for (size_t i = 0; i < header.size(); ++i)
        header[i] = static_cast<uint8_t>(bits >> 8 * (header.size() - 1 - i));
    return header;
}
