// One detector a file format, and what several of them share.
#pragma once

#include "ContentDetection/DetectContent.h"
#include "Foundation/Bytes/BitReader.h"

namespace ContentDetection
{

std::optional<ContentDescription> DetectWave(Region file);
std::optional<ContentDescription> DetectAvi(Region file);
std::optional<ContentDescription> DetectAiff(Region file);
std::optional<ContentDescription> DetectMp4(Region file);
std::optional<ContentDescription> DetectAsf(Region file);
std::optional<ContentDescription> DetectMpegAudio(Region file);
std::optional<ContentDescription> DetectAdts(Region file);
std::optional<ContentDescription> DetectAdif(Region file);
std::optional<ContentDescription> DetectDolby(Region file);
std::optional<ContentDescription> DetectProgramStream(Region file);
std::optional<ContentDescription> DetectTransportStream(Region file);
std::optional<ContentDescription> DetectDv(Region file);
std::optional<ContentDescription> DetectAmr(Region file);
std::optional<ContentDescription> DetectMidi(Region file);
std::optional<ContentDescription> DetectOgg(Region file);
std::optional<ContentDescription> DetectFlac(Region file);
std::optional<ContentDescription> DetectMatroska(Region file);
std::optional<ContentDescription> DetectFlv(Region file);
std::optional<ContentDescription> DetectH264(Region file);

// From a WAVEFORMATEX and a BITMAPINFOHEADER.
StreamDescription DescribeWaveFormat(Region format);
// A WAVEFORMATEX's tag; an extensible one's is that of its sub-format.
uint16_t WaveFormatTag(Region format);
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

} // namespace ContentDetection
