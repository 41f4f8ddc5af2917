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

// From a WAVEFORMATEX and a BITMAPINFOHEADER.
StreamDescription DescribeWaveFormat(Region format);
StreamDescription DescribeBitmapHeader(Region header);

// The stream format that a four-character code names, in either case; null for an unknown one.
const wchar_t* FormatOfFourCC(std::string_view code);

// 0 when the rate is.
inline double Seconds(double units, double unitsPerSecond)
{
    return unitsPerSecond > 0 ? units / unitsPerSecond : 0;
}

} // namespace ContentDetection
