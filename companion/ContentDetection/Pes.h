// The packets of MPEG elementary streams as program and transport streams carry them (ISO/IEC 11172-1, 13818-1).
#pragma once

#include "ContentDetection/Formats.h"

namespace ContentDetection
{

struct PesPacket
{
    ByteSpan payload;
    std::optional<uint64_t> presentationTime; // In 90 kHz units.
};

// From the bytes after a packet's length field, of either the MPEG-1 or the MPEG-2 layout.
PesPacket ParsePesBody(ByteSpan body);

// A time stamp of 33 bits in its five bytes, with its marker bits; nothing when they are not set.
std::optional<uint64_t> ParseTimeStamp(ByteReader& reader);

// The playing time between the first and the last of two time stamps, allowing for one wrap of the 33-bit clock.
double SecondsBetween(uint64_t first, uint64_t last, double unitsPerSecond, uint64_t wrap);

// How long after the earliest of the streams of one programme each begins, in 90 kHz units, from the first time stamp
// of each. The 33-bit clock may wrap between them: of two stamps, the later is the one less than half its span ahead.
// A stream without a time stamp is taken to begin with the earliest.
std::vector<uint64_t> StreamStarts(std::span<const std::optional<uint64_t>> firstTimes);

// The format of the video whose first bytes a packet carries, if they tell it.
const wchar_t* VideoFormatOfPayload(ByteSpan payload, const wchar_t* otherwise);

// The first audio frame of the bytes that another of the same stream follows, or that begins them where they hold no
// more: a packet need not start with a frame.
std::optional<StreamDescription> FindAudioFrame(ByteSpan bytes, AudioFrameReader describe);

} // namespace ContentDetection
