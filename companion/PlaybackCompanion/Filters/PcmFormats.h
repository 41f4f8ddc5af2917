// The uncompressed audio types that the sound processor and the sound switcher take and give.
#pragma once

#include "Platform/Filters/MediaType.h"

#include <vector>

// Integer or floating-point samples, with a format block that describes whole frames.
bool IsPcmAudio(const CMediaType& type);

// The same, for integer samples of up to 32 bits.
bool IsIntegerPcmAudio(const CMediaType& type);

// The speaker positions of a type for which IsPcmAudio holds: its own, or the usual ones for its channel count.
DWORD ChannelMaskOf(const CMediaType& type);

// The integer types to offer for such an input, the most faithful first and 16-bit stereo or mono last.
std::vector<CMediaType> IntegerTypesFor(const CMediaType& input);

// Multiplies integer samples, clipping them at full scale.
void Amplify(std::span<BYTE> samples, WORD bitsPerSample, float gain);
