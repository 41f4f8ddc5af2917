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

// 0 when the rate is.
inline double Seconds(double units, double unitsPerSecond)
{
    return unitsPerSecond > 0 ? units / unitsPerSecond : 0;
}

} // namespace ContentDetection
