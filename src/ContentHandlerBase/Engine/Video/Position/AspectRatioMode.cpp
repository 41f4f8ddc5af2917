/*
 * Carries the choice between keeping the proportions and stretching to whichever renderer control
 * answers, and reads it back. The host's wish is stored under the setup lock, apart from what the
 * renderer is told, so non-linear stretching can override it without losing it. A caller of
 * SetKeepAspectRatio applies the mode itself when the result is true.
 */
#include "ContentHandlerBase/Engine/Video/Position/AspectRatioMode.h"

#include "ContentHandlerBase/Engine/Video/RendererControls.h"
#include "Outside/GpuVideoEffects.h"

namespace
{
// All five controls share their method names and these two modes.
constexpr DWORD kStretchMode = 0;
constexpr DWORD kKeepMode = 1;
// One pair of constants can serve all the interfaces only while their letterbox values agree.
static_assert(VMR_ARMODE_LETTER_BOX == kKeepMode && VMR9ARMode_LetterBox == kKeepMode &&
              MFVideoARMode_PreservePicture == kKeepMode);

template <class Call>
HRESULT OnAspectRatioControl(CFilterInterfaceCache& cache, const Call& call)
{
    return FirstSuccess(OnControl<IVMRAspectRatioControl>(cache, call),
                        OnControl<IVMRAspectRatioControl9>(cache, call));
}

// The EVR gets a callable of its own because its reading needs a mask that the others do not.
template <class EvrCall, class VmrCall>
HRESULT OnAnyControl(CFilterInterfaceCache& cache, const EvrCall& onEvr, const VmrCall& onVmr)
{
    return FirstSuccess([&] { return OnAspectRatioControl(cache, onVmr); },
                        [&] { return OnFirstRenderer(cache, onEvr, onVmr); });
}
} // namespace

CAspectRatioMode::CAspectRatioMode(const VideoHost& host)
    : m_host(host), m_bOriginalKeepAspectMode(true, L"m_bOriginalKeepAspectMode", QVRuntimeLogger::Severity::Info,
                                              kLogCategory, this, L"CQVPCContentHandlerDirectShowBase")
{
}

HRESULT CAspectRatioMode::ApplyAspectRatioMode(bool bKeepAr) const
{
    bool bHasNoModes = false;
    const auto setMode = [&](auto* pControl) {
        const HRESULT hr = pControl->SetAspectRatioMode(bKeepAr ? kKeepMode : kStretchMode);
        // The combined result may carry another control's error, so the lambda notes whether the
        // last control it reached lacks the method. The end of the function uses this to report
        // E_NOTIMPL instead of a general failure.
        bHasNoModes = hr == E_NOTIMPL;
        return hr;
    };
    const HRESULT hr = OnAnyControl(m_host.cache, setMode, setMode);
    return FAILED(hr) && bHasNoModes ? E_NOTIMPL : hr;
}

void CAspectRatioMode::StartWithLetterbox() const
{
    // The result is dropped, so a graph without these controls simply goes on.
    OnAspectRatioControl(m_host.cache, [](auto* pControl) { return pControl->SetAspectRatioMode(kKeepMode); });
}

HRESULT CAspectRatioMode::WarnIfFailed(HRESULT hr)
{
    if (FAILED(hr))
        QV_LOG_WARNING(L"Cannot get aspect ratio mode");
    return hr;
}

bool CAspectRatioMode::SetKeepAspectRatio(bool bKeep)
{
    const std::scoped_lock lock(m_host.setupLock);
    // The wish is stored even when the function returns false, so it is there once the stretching
    // ends.
    m_bOriginalKeepAspectMode = bKeep;
    return !IsNonLinearStretchingInForce();
}

HRESULT CAspectRatioMode::GetKeepAspectRatio(VARIANT_BOOL* pbKeep) const
{
    QV_RETURN_IF_NULL_OUT(pbKeep);
    *pbKeep = VARIANT_TRUE;
    const CGraphUse use(m_host.graph);
    std::unique_lock lock(m_host.setupLock);
    // The stored wish is the answer if the renderer is not asked. It is copied here because the
    // lock is released before the renderer calls.
    DWORD dwMode = m_bOriginalKeepAspectMode ? kKeepMode : kStretchMode;
    const bool bAskRenderer = !IsNonLinearStretchingInForce();
    lock.unlock();

    if (bAskRenderer)
    {
        const auto readVmr = [&](auto* pControl) { return pControl->GetAspectRatioMode(&dwMode); };
        const auto readEvr = [&](IMFVideoDisplayControl* pControl) {
            const HRESULT hr = pControl->GetAspectRatioMode(&dwMode);
            // Only the lowest flag counts, so a reading of 3 becomes 1, which equals kKeepMode.
            dwMode &= kKeepMode; // Its modes are flags.
            return hr;
        };
        if (const HRESULT hr = WarnIfFailed(OnAnyControl(m_host.cache, readEvr, readVmr)); FAILED(hr))
            return hr;
    }
    *pbKeep = dwMode == kStretchMode ? VARIANT_FALSE : VARIANT_TRUE;
    return S_OK;
}

bool CAspectRatioMode::GetOriginalKeepAspectMode() const
{
    const std::scoped_lock lock(m_host.setupLock);
    return m_bOriginalKeepAspectMode;
}

// Needs both settings and a resize effect in the cache, which is searched only if both settings
// are on. Both callers hold the setup lock.
bool CAspectRatioMode::IsNonLinearStretchingInForce() const
{
    CComPtr<IGpuVideoEffect> pResize;
    return m_host.settings.m_bEnableSmartResize.value && m_host.settings.m_bUseNonLinearStretching.value &&
           SUCCEEDED(m_host.cache.GetInterfaceFromCache(&pResize));
}
