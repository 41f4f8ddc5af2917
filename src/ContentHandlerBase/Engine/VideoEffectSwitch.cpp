// The host's switch for the GPU resize effect.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "RuntimeLogger/Log.h"

// Switches the effect held in m_pVideoEffect and reports its state; without an effect, both
// methods answer E_FAIL.
STDMETHODIMP CQVPCContentHandlerDirectShowBase::EnableVideoEffect(VARIANT_BOOL bEnable)
{
    const CComPtr<IGpuVideoEffect> pEffect = m_pVideoEffect;
    if (!pEffect)
        return E_FAIL;
    // VARIANT_TRUE is -1, so any other value, 1 included, switches the effect off.
    pEffect->EnableEffect(bEnable == VARIANT_TRUE);
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::IsVideoEffectEnabled(VARIANT_BOOL* pbEnabled)
{
    QV_RETURN_IF_FALSE(pbEnabled, E_INVALIDARG);
    *pbEnabled = VARIANT_FALSE;
    const CComPtr<IGpuVideoEffect> pEffect = m_pVideoEffect;
    if (!pEffect)
        return E_FAIL;
    *pbEnabled = ToVariantBool(pEffect->IsEffectEnabled() == 1);
    return S_OK;
}
