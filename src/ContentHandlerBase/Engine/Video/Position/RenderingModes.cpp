/*
 * Builds the list of mode identifiers from the output kind, the renderer and the resize setting,
 * and keeps the chosen mode and its parameter in the shared display settings. The count and the
 * lookup by index both go through Offered, which fills the list on first demand. A new choice also
 * switches the resize effect's non-linear stretch on or off to match.
 */
#include "ContentHandlerBase/Engine/Video/Position/RenderingModes.h"

#include "Outside/GpuVideoEffects.h"
#include "RuntimeLogger/Log.h"

namespace Mode = QVPC::RenderingMode;

namespace
{
// Falls back to 1.0 for whatever does not convert to a double or is not positive: an integer 2
// gives 2.0, while -3, or an empty variant, which converts to 0, gives 1.0.
double ReadParameter(const VARIANT& varParameter)
{
    CComVariant varNumber;
    const bool bNumber = SUCCEEDED(VariantChangeType(&varNumber, const_cast<VARIANT*>(&varParameter), 0, VT_R8));
    return bNumber && varNumber.dblVal > 0.0 ? varNumber.dblVal : 1.0;
}
} // namespace

std::vector<const wchar_t*> OfferedRenderingModes(bool bSurfaceOutput, EVideoRenderer eRenderer, bool bResizeEffect)
{
    std::vector<const wchar_t*> modes;
    if (!bSurfaceOutput)
    {
        modes = {Mode::Free,    Mode::SourceSize,    Mode::SourceSizeFlexible, Mode::SourceSizeFlexibleFreeAr,
                 Mode::Stretch, Mode::StretchFreeAr, Mode::StretchAuto};
    }
    else if (eRenderer == EVideoRenderer::Vmr9)
    {
        modes = {Mode::Free, Mode::Stretch};
    }
    else
    {
        modes = {Mode::Free, Mode::Stretch, Mode::StretchFreeAr};
    }

    // Goes last, so that the indices before it are the same with and without the effect: on a VMR9
    // surface Free is 0, Stretch 1 and this one 2.
    if (bResizeEffect)
        modes.push_back(Mode::StretchNonlinear);
    return modes;
}

CRenderingModes::CRenderingModes(const VideoHost& host, DisplaySettings& displaySettings)
    : m_host(host), m_DisplaySettings(displaySettings)
{
}

const std::vector<const wchar_t*>& CRenderingModes::Offered()
{
    // Empty can stand for "not yet built", because each branch of OfferedRenderingModes yields at
    // least two modes.
    if (m_vecRenderingModes.empty())
    {
        m_vecRenderingModes = OfferedRenderingModes(m_host.HasSurfaceOutput(), m_host.settings.m_lRendererInUse,
                                                    m_host.settings.m_bEnableSmartResize.value);
    }
    return m_vecRenderingModes;
}

HRESULT CRenderingModes::GetRenderingModeCount(long* plCount)
{
    QV_RETURN_IF_NULL_OUT(plCount);
    *plCount = 0;
    *plCount = static_cast<long>(Offered().size());
    return S_OK;
}

HRESULT CRenderingModes::GetRenderingMode(long lIndex, BSTR* pbstrMode)
{
    // Cleared before the index is checked, so that a bad index leaves null behind too.
    if (pbstrMode)
        *pbstrMode = nullptr;
    const std::vector<const wchar_t*>& modes = Offered();
    QV_RETURN_IF_FALSE(lIndex >= 0 && lIndex < std::ssize(modes), E_INVALIDARG);
    QV_RETURN_IF_NULL_OUT(pbstrMode);

    *pbstrMode = SysAllocString(modes[lIndex]);
    return *pbstrMode ? S_OK : E_OUTOFMEMORY;
}

HRESULT CRenderingModes::GetCurrentRenderingMode(BSTR* pbstrMode, VARIANT* pvarParameter) const
{
    QV_RETURN_IF_NULL_OUT(pbstrMode);
    QV_RETURN_IF_NULL_OUT(pvarParameter);

    *pbstrMode = SysAllocString(m_DisplaySettings.m_strRenderingMode.c_str());
    if (!*pbstrMode)
        return E_OUTOFMEMORY;
    VariantInit(pvarParameter); // An [out] VARIANT may hold anything, so it is not cleared.
    pvarParameter->vt = VT_R8;
    pvarParameter->dblVal = m_DisplaySettings.m_dblRenderingModeParameter;
    return S_OK;
}

HRESULT CRenderingModes::SetCurrentRenderingMode(BSTR bstrMode, const VARIANT& varParameter)
{
    QV_RETURN_IF_NULL(bstrMode);
    const double dblParameter = ReadParameter(varParameter);
    QV_LOG_INFO(L"%s, %f", bstrMode, dblParameter);
    m_DisplaySettings.m_strRenderingMode = bstrMode;
    m_DisplaySettings.m_dblRenderingModeParameter = dblParameter;

    CComPtr<IGpuVideoEffect> pResize;
    // Only this mode needs the effect, so only here does its absence or refusal fail the call.
    if (m_DisplaySettings.m_strRenderingMode == Mode::StretchNonlinear)
    {
        QV_RETURN_IF_FAILED(m_host.cache.GetInterfaceFromCache(&pResize));
        QV_RETURN_IF_FAILED(pResize->EnableNonLinearStretch(TRUE));
    }
    else if (SUCCEEDED(m_host.cache.GetInterfaceFromCache(&pResize)))
    {
        pResize->EnableNonLinearStretch(FALSE);
    }
    return S_OK;
}
