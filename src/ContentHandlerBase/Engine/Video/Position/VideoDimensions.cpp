/*
 * Turns what the renderer reports into a picture size, the shape of one pixel and the shape of the
 * whole picture. The size and ratio queries set default outputs, count a use of the graph and try
 * the IBasicVideo2 readers; if those fail, they turn to the renderer's control. Uses of the graph
 * nest, since these queries call each other and readers that count their own.
 */
#include "ContentHandlerBase/Engine/Video/Position/VideoDimensions.h"

#include "ContentHandlerBase/Engine/Video/RendererControls.h"
#include "ContentHandlerBase/Engine/Video/ZeroOutputs.h"
#include "Outside/VideoPostProcessing.h"
#include "RuntimeLogger/Log.h"

#include <cmath>

namespace
{
HRESULT DeliverSize(HRESULT hr, SIZE size, const wchar_t* pszFailure, long* plWidth, long* plHeight)
{
    if (FAILED(hr))
    {
        QV_LOG_WARNING(L"%s", pszFailure);
        return hr;
    }
    *plWidth = size.cx;
    *plHeight = size.cy;
    return S_OK;
}

HRESULT Divide(SIZE ratio, double* pdblRatio)
{
    // Leaves the output alone on failure, so that the 1.0 its callers stored beforehand stands.
    if (ratio.cy <= 0)
        return E_FAIL;
    *pdblRatio = static_cast<double>(ratio.cx) / ratio.cy;
    return S_OK;
}
} // namespace

// Gives the size in square pixels by correcting the width and keeping the height: 720x576 shown at
// 16:9 has a pixel ratio of 1.4222 and becomes 1024x576.
HRESULT CVideoDimensions::GetNativeVideoResolution(long* plWidth, long* plHeight) const
{
    if (!ZeroOutputs(plWidth, plHeight))
        return E_POINTER;
    const CGraphUse use(m_host.graph);

    SIZE size{};
    double dblPixelRatio = 1.0;
    HRESULT hr = S_OK;
    if (SUCCEEDED(ReadBasicVideoSize(size)) && SUCCEEDED(GetAspectRatio(&dblPixelRatio)) && dblPixelRatio > 0.0)
        size.cx = std::lround(size.cx * dblPixelRatio);
    else
        hr = ReadRendererVideoSize(size);
    return DeliverSize(hr, size, L"Could not get native video size", plWidth, plHeight);
}

// The width from IBasicVideo2 is not corrected for the pixel shape; the fallback shares
// ReadRendererVideoSize, which does correct it for IMFVideoDisplayControl.
HRESULT CVideoDimensions::GetVideoResolution(long* plWidth, long* plHeight) const
{
    if (!ZeroOutputs(plWidth, plHeight))
        return E_POINTER;
    const CGraphUse use(m_host.graph);

    SIZE size{};
    const HRESULT hr = SUCCEEDED(ReadBasicVideoSize(size)) ? S_OK : ReadRendererVideoSize(size);
    return DeliverSize(hr, size, L"Could not get video size", plWidth, plHeight);
}

// The shape of one pixel, not of the picture: 16:9 over 720x576 gives (16 * 576) / (9 * 720) =
// 1.4222.
HRESULT CVideoDimensions::GetAspectRatio(double* pdblRatio) const
{
    QV_RETURN_IF_NULL_OUT(pdblRatio);
    *pdblRatio = 1.0;
    const CGraphUse use(m_host.graph);

    SIZE size{};
    SIZE ratio{};
    if (FAILED(ReadBasicVideoSize(size)) || FAILED(ReadBasicAspectRatio(ratio)))
        return OnFirstRenderer(m_host.cache, kIsPresent, kIsPresent); // Their pixels count as square.

    // Both are divisors below. A height of 0 passes and gives a ratio of 0, which
    // GetNativeVideoResolution turns down.
    if (ratio.cy == 0 || size.cx == 0)
        return E_FAIL;
    *pdblRatio = (static_cast<double>(ratio.cx) * size.cy) / (static_cast<double>(ratio.cy) * size.cx);
    return S_OK;
}

HRESULT CVideoDimensions::GetVideoAspectRatio(double* pdblRatio) const
{
    QV_RETURN_IF_NULL_OUT(pdblRatio);
    *pdblRatio = 1.0;
    const CGraphUse use(m_host.graph);

    SIZE ratio{};
    const HRESULT hr = SUCCEEDED(ReadBasicAspectRatio(ratio)) ? S_OK : ReadRendererAspectRatio(ratio);
    return FAILED(hr) ? hr : Divide(ratio, pdblRatio);
}

HRESULT CVideoDimensions::GetForcedAspectRatio(VARIANT* pvarRatio) const
{
    QV_RETURN_IF_NULL_OUT(pvarRatio);
    // Filled in before the control is asked, so that a failure still leaves a readable number.
    pvarRatio->vt = VT_R8;
    pvarRatio->dblVal = 1.0;

    return OnControl<IZoltAspectRatioCtrl>(m_host.cache, [&](IZoltAspectRatioCtrl* pControl) {
        SIZE ratio{};
        const HRESULT hr = pControl->GetForcedAspectRatio(&ratio.cx, &ratio.cy);
        if (SUCCEEDED(hr) && SUCCEEDED(Divide(ratio, &pvarRatio->dblVal)))
            return S_OK;
        QV_LOG_WARNING(L"Could not get forced aspect ratio from IZoltAspectRatioCtrl");
        return hr;
    })();
}

HRESULT CVideoDimensions::ReadBasicVideoSize(SIZE& size) const
{
    const CGraphUse use(m_host.graph);
    CComPtr<IBasicVideo2> pBasicVideo;
    const HRESULT hr = m_host.cache.FindFilterInterface(&pBasicVideo);
    return FAILED(hr) ? hr : pBasicVideo->GetVideoSize(&size.cx, &size.cy);
}

HRESULT CVideoDimensions::ReadBasicAspectRatio(SIZE& ratio) const
{
    const CGraphUse use(m_host.graph);
    CComPtr<IBasicVideo2> pBasicVideo;
    HRESULT hr = m_host.cache.FindFilterInterface(&pBasicVideo);
    if (FAILED(hr))
        return hr;

    ratio = {1, 1};
    hr = pBasicVideo->GetPreferredAspectRatio(&ratio.cx, &ratio.cy);
    // A zero on either side counts as no preference. The video size then serves as the ratio,
    // which makes the pixels square: 720:576 over 720x576 gives 1.0 in GetAspectRatio.
    const bool bNoPreference = SUCCEEDED(hr) && (ratio.cx == 0 || ratio.cy == 0);
    return bNoPreference ? pBasicVideo->GetVideoSize(&ratio.cx, &ratio.cy) : hr;
}

HRESULT CVideoDimensions::ReadRendererVideoSize(SIZE& size) const
{
    SIZE ratio{};
    return OnFirstRenderer(
        m_host.cache,
        [&](IMFVideoDisplayControl* pControl) {
            const HRESULT hr = pControl->GetNativeVideoSize(&size, &ratio);
            // Rebuilds the width from the height, so 576 lines at 16:9 give 1024. The ratio starts
            // at zero, so a call that fails without writing it skips this step.
            if (ratio.cx != 0 && ratio.cy != 0)
                size.cx = MulDiv(size.cy, ratio.cx, ratio.cy);
            return hr;
        },
        [&](auto* pControl) { return pControl->GetNativeVideoSize(&size.cx, &size.cy, &ratio.cx, &ratio.cy); });
}

HRESULT CVideoDimensions::ReadRendererAspectRatio(SIZE& ratio) const
{
    // Only fills the two size outputs of the four-argument call; the value is dropped.
    SIZE size{};
    return OnFirstRenderer(
        m_host.cache, [&](IMFVideoDisplayControl* pControl) { return pControl->GetNativeVideoSize(nullptr, &ratio); },
        [&](auto* pControl) { return pControl->GetNativeVideoSize(&size.cx, &size.cy, &ratio.cx, &ratio.cy); });
}
