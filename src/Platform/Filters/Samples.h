// Reading and copying media samples.
#pragma once

#include "Platform/Filters/MediaType.h"

#include <optional>
#include <span>

// One second in reference time.
inline constexpr REFERENCE_TIME kUnitsPerSecond = 10'000'000;
inline constexpr REFERENCE_TIME kUnitsPerMillisecond = 10'000;

// The valid bytes of a sample; empty when it has none or reports an impossible length.
std::span<BYTE> SampleData(IMediaSample* pSample);

// The whole buffer of a sample; empty when it cannot be had.
std::span<BYTE> SampleBuffer(IMediaSample* pSample);

std::optional<REFERENCE_TIME> SampleStartTime(IMediaSample* pSample);

// The new media type that a sample carries, if any.
MediaTypePtr SampleMediaType(IMediaSample* pSample);

// Copies times, media times and flags, but neither the bytes nor the media type.
void CopySampleProperties(IMediaSample* pSource, IMediaSample* pTarget);

// Makes the bytes the sample's data; VFW_E_BUFFER_OVERFLOW when they do not fit.
HRESULT SetSampleData(IMediaSample* pSample, std::span<const BYTE> data);
