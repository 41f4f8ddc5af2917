// What the alpha-bitmap adapters and the bitmap mixers both need of a renderer: its mixer-bitmap interface, and its
// own type for a normalized rectangle.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/DirectShow.h"
#include "RuntimeLogger/Log.h"

// The Video Mixing Renderers answer the interface themselves.
template <class TMixerBitmap>
HRESULT AttachVMRMixer(IUnknown* pRenderer, CComPtr<TMixerBitmap>& pMixerBitmap)
{
    pMixerBitmap.Release();
    QV_RETURN_IF_NULL(pRenderer);
    return pRenderer->QueryInterface(IID_PPV_ARGS(&pMixerBitmap));
}

// The Enhanced Video Renderer hands it out as a service. An object without services leaves the held interface alone.
inline HRESULT AttachEVRMixer(IUnknown* pRenderer, CComPtr<IMFVideoMixerBitmap>& pMixerBitmap)
{
    const CComQIPtr<IMFGetService> pServices(pRenderer);
    QV_RETURN_IF_FALSE(pServices != nullptr, E_NOINTERFACE);
    return QV_LOG_IF_FAILED(pServices->GetService(MR_VIDEO_MIXER_SERVICE, IID_PPV_ARGS(&pMixerBitmap)));
}

template <class TFrom, class TTo>
void CopyNormalizedRect(const TFrom& from, TTo& to)
{
    to = {from.left, from.top, from.right, from.bottom};
}
