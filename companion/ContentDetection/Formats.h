// One detector a file format, and what several of them share.
#pragma once

#include "ContentDetection/DetectContent.h"

namespace ContentDetection
{

std::optional<ContentDescription> DetectWave(Region file);
std::optional<ContentDescription> DetectAvi(Region file);
std::optional<ContentDescription> DetectAiff(Region file);
std::optional<ContentDescription> DetectMp4(Region file);
std::optional<ContentDescription> DetectAsf(Region file);
std::optional<ContentDescription> DetectMpegAudio(Region file);
std::optional<ContentDescription> DetectOgg(Region file);
std::optional<ContentDescription> DetectFlac(Region file);
std::optional<ContentDescription> DetectMatroska(Region file);
std::optional<ContentDescription> DetectFlv(Region file);
std::optional<ContentDescription> DetectAdts(Region file);
std::optional<ContentDescription> DetectAdif(Region file);
std::optional<ContentDescription> DetectDolby(Region file);
std::optional<ContentDescription> DetectProgramStream(Region file);
std::optional<ContentDescription> DetectTransportStream(Region file);
std::optional<ContentDescription> DetectDv(Region file);
std::optional<ContentDescription> DetectAmr(Region file);
std::optional<ContentDescription> DetectMidi(Region file);

// From a WAVEFORMATEX and a BITMAPINFOHEADER.
StreamDescription DescribeWaveFormat(Region format);
StreamDescription DescribeBitmapHeader(Region header);

// What follows the ID3 tags at the start of the file, if any.
Region SkipId3Tags(Region file);

// What the STREAMINFO block of a FLAC stream tells, from its body; nothing when it is cut short.
struct FlacStreamInfo
{
    StreamDescription stream;
    uint64_t samples; // 0 when not known.
};
std::optional<FlacStreamInfo> ReadFlacStreamInfo(Region body);

// The stream format that a four-character code names, in either case; null for an unknown one.
const wchar_t* FormatOfFourCC(std::string_view code);

// The audio frame that begins the bytes, as multiplexed streams carry it: rate, channels and, for MPEG audio, the
// layer's format, and where the next frame begins. Nothing when the bytes do not begin with such a frame.
struct AudioFrame
{
    StreamDescription stream;
    uint64_t length;
};
using AudioFrameReader = std::optional<AudioFrame> (*)(ByteSpan frame);
std::optional<AudioFrame> DescribeMpegAudioFrame(ByteSpan frame);
std::optional<AudioFrame> DescribeAdtsFrame(ByteSpan frame);
std::optional<AudioFrame> DescribeDolbyFrame(ByteSpan frame);

// The region after any ID3v2 tags at its start.
Region SkipId3Tags(Region file);

// 0 when the rate is.
inline double Seconds(double units, double unitsPerSecond)
{
    return unitsPerSecond > 0 ? units / unitsPerSecond : 0;
}

// One frame of a stream of audio frames: its whole length and how many samples it holds; a zero length for bytes that
// are not such a frame.
struct FrameSize
{
    uint64_t length = 0;
    uint32_t samples = 0;
};
using FrameSizeOf = FrameSize (*)(ByteReader frameStart);

// The playing time of frames that follow each other from the start of the audio: exact when the frames of the region's
// first bytes reach its end, else what those frames give for the whole region's size.
double SecondsOfFrames(Region audio, uint32_t samplingRate, FrameSizeOf frameSizeOf);

// Reads a field of bits, the first bit the highest. Past the end it gives zeros and clears Ok().
class BitReader
{
public:
    explicit BitReader(ByteSpan bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_ok; }

    uint32_t Bits(unsigned count)
    {
        uint32_t value = 0;
        for (unsigned bit = 0; bit < count; ++bit, ++m_position)
        {
            if (m_position / 8 >= m_bytes.size())
            {
                m_ok = false;
                return 0;
            }
            value = value << 1 | (static_cast<uint8_t>(m_bytes[m_position / 8]) >> (7 - m_position % 8) & 1);
        }
        return value;
    }

    bool Flag() { return Bits(1) != 0; }
    void Skip(unsigned count) { Bits(count); }

private:
    ByteSpan m_bytes;
    size_t m_position = 0;
    bool m_ok = true;
};

} // namespace ContentDetection
