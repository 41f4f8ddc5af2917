// The alpha-bitmap adapter of the Enhanced Video Renderer's mixer.
#pragma once

#include "Presentation/Overlay/AlphaBitmapBase.h"
#include "Presentation/Overlay/RendererMixer.h"

// Holds the mixer's bitmap interface, which Attach obtains and the other methods need. It keeps no
// copy of the parameters, so each read asks the mixer again.
class CAlphaBitmapEVR : public CAlphaBitmapBase
{
public:
    HRESULT ClearAlphaBitmap() override;
    HRESULT SetAlphaBitmap(IQVPCAlphaBitmapParams* pParams) override;
    HRESULT GetAlphaBitmapParameters(IQVPCAlphaBitmapParams** ppParams) override;
    HRESULT UpdateAlphaBitmapParameters(IQVPCAlphaBitmapParams* pParams) override;
    HRESULT Attach(IUnknown* pRenderer) override;

private:
    CComPtr<IMFVideoMixerBitmap> m_pMixerBitmap;
};
