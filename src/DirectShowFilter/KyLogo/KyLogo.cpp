/*
 * Keeps the logos that the host adds and draws them, in the order of adding, into each frame that
 * passes. The host's calls and the streaming calls meet at the list, so every access to it takes
 * the lock. A frame that cannot be described passes unchanged.
 */
#include "DirectShowFilter/KyLogo/KyLogo.h"

#include "Platform/Filters/Samples.h"

#include <cmath>

namespace
{

// Unlike std::clamp, this also brings a NaN into the range.
double Limit(double value, double lowest, double highest)
{
    // fmax and fmin return the other argument when one is a NaN, so a NaN ends as the lowest
    // value.
    return std::fmin(std::fmax(value, lowest), highest);
}

} // namespace

HRESULT CZoltLogoFilter::Create(IBaseFilter** ppFilter)
{
    QV_TRACE_METHOD();
    return CreateUnknown<CZoltLogoFilter>(ppFilter);
}

STDMETHODIMP CZoltLogoFilter::AddLogo(HBITMAP hLogo, HBITMAP hMask, REFERENCE_TIME start, REFERENCE_TIME stop,
                                      REFERENCE_TIME fade, DWORD flags, BYTE opacity, double size, double margin)
try
{
    // The fade in must end before the fade out begins: a logo shown for 10 units can fade for 5 at
    // most.
    QV_RETURN_IF_FALSE(hLogo && start >= 0 && stop >= start && (stop - start) / 2 >= fade, E_INVALIDARG);

    auto pLogo = std::make_unique<CLogo>(
        LogoSettings{start, stop, fade, flags, opacity, Limit(size, 0.05, 1.0), Limit(margin, 0.0, 0.4)});
    RETURN_IF_FAILED(pLogo->Load(hLogo, hMask));

    // Taken only after loading, because TransformInPlace waits for the same lock.
    const std::scoped_lock lock(m_logoLock);
    m_logos.push_back(std::move(pLogo));
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CZoltLogoFilter::ClearLogos()
{
    const std::scoped_lock lock(m_logoLock);
    m_logos.clear();
    return S_OK;
}

HRESULT CZoltLogoFilter::CheckInputType(const CMediaType* pInput)
{
    if (pInput->formattype != FORMAT_VideoInfo && pInput->formattype != FORMAT_VideoInfo2)
        return E_INVALIDARG;
    return PixelLayoutOf(*pInput) ? S_OK : E_FAIL;
}

HRESULT CZoltLogoFilter::StopStreaming()
{
    // Draw makes a new scaled copy when it next needs one.
    const std::scoped_lock lock(m_logoLock);
    for (const auto& pLogo : m_logos)
        pLogo->DropScaledCopy();
    return S_OK;
}

HRESULT CZoltLogoFilter::TransformInPlace(IMediaSample* pSample)
{
    const auto frame = DescribeFrame(Input().CurrentMediaType(), SampleBuffer(pSample));
    if (!frame)
        return S_OK;

    // Sample times count from the start of the segment, so its start time is added to get the
    // position in the stream. A sample without a time counts as 0.
    const REFERENCE_TIME position = SampleStartTime(pSample).value_or(0) + Input().CurrentStartTime();
    const std::scoped_lock lock(m_logoLock);
    for (const auto& pLogo : m_logos)
        pLogo->Draw(*frame, position);
    return S_OK;
}
