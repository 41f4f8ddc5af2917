/*
 * Wraps IMediaSample calls so that data which cannot be read comes back as an empty span, an empty
 * optional or a null pointer. The spans point into the sample's own buffer and are valid only
 * while the sample is held.
 */
#include "Platform/Filters/Samples.h"

#include <algorithm>

std::span<BYTE> SampleData(IMediaSample* pSample)
{
    const std::span<BYTE> buffer = SampleBuffer(pSample);
    const LONG length = pSample->GetActualDataLength();
    // A length beyond the buffer gives an empty span, not a shortened one: 5000 bytes claimed in a
    // buffer of 4096 yield nothing.
    return length > 0 && static_cast<size_t>(length) <= buffer.size() ? buffer.first(length) : std::span<BYTE>();
}

std::span<BYTE> SampleBuffer(IMediaSample* pSample)
{
    BYTE* pBuffer = nullptr;
    const LONG size = pSample->GetSize();
    if (FAILED(pSample->GetPointer(&pBuffer)) || !pBuffer || size <= 0)
        return {};
    return {pBuffer, static_cast<size_t>(size)};
}

std::optional<REFERENCE_TIME> SampleStartTime(IMediaSample* pSample)
{
    REFERENCE_TIME start = 0;
    REFERENCE_TIME stop = 0;
    return SUCCEEDED(pSample->GetTime(&start, &stop)) ? std::optional(start) : std::nullopt;
}

MediaTypePtr SampleMediaType(IMediaSample* pSample)
{
    AM_MEDIA_TYPE* pType = nullptr;
    return MediaTypePtr(pSample->GetMediaType(&pType) == S_OK ? pType : nullptr);
}

void CopySampleProperties(IMediaSample* pSource, IMediaSample* pTarget)
{
    LONGLONG start = 0;
    LONGLONG stop = 0;
    const HRESULT times = pSource->GetTime(&start, &stop);
    // GetTime succeeds with a code other than S_OK when only the start is known, so the start is
    // then passed on without a stop.
    pTarget->SetTime(SUCCEEDED(times) ? &start : nullptr, times == S_OK ? &stop : nullptr);
    if (pSource->GetMediaTime(&start, &stop) == S_OK)
        pTarget->SetMediaTime(&start, &stop);

    pTarget->SetSyncPoint(pSource->IsSyncPoint() == S_OK);
    pTarget->SetDiscontinuity(pSource->IsDiscontinuity() == S_OK);
    pTarget->SetPreroll(pSource->IsPreroll() == S_OK);
}

HRESULT SetSampleData(IMediaSample* pSample, std::span<const BYTE> data)
{
    const std::span<BYTE> buffer = SampleBuffer(pSample);
    // Refused before anything is written. The bound also keeps the size within a LONG for the cast
    // below.
    if (data.size() > buffer.size())
        return VFW_E_BUFFER_OVERFLOW;

    std::copy_n(data.data(), data.size(), buffer.data());
    return pSample->SetActualDataLength(static_cast<LONG>(data.size()));
}
