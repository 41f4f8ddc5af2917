// The two methods of IQVPCRTPlayback that switch the resize effect of a windowed EVR.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

STDMETHODIMP CQVPCContentHandlerDirectShowBase::EnableVideoEffect(VARIANT_BOOL bEnable)
{
    const CComPtr<IGpuVideoEffect> pVideoEffect = GetVideoEffect();
    if (!pVideoEffect)
        return E_FAIL;
    pVideoEffect->EnableEffect(bEnable == VARIANT_TRUE);
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::IsVideoEffectEnabled(VARIANT_BOOL* pbEnabled)
{
    QV_RETURN_IF_FALSE(pbEnabled, E_INVALIDARG);
    const CComPtr<IGpuVideoEffect> pVideoEffect = GetVideoEffect();
    *pbEnabled = ToVariantBool(pVideoEffect && pVideoEffect->IsEffectEnabled() == TRUE);
    return pVideoEffect ? S_OK : E_FAIL;
}
