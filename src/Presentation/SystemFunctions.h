// The system functions of video presentation that live in libraries a machine may lack. Each loads its library on
// first use, keeps it loaded, and gives E_FAIL where the library or the function is missing.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace SystemFunctions
{
HRESULT Direct3DCreate9Ex(IDirect3D9Ex** ppD3D);
HRESULT DXVA2CreateDirect3DDeviceManager9(UINT* puiResetToken, IDirect3DDeviceManager9** ppManager);
HRESULT MFCreateMediaType(IMFMediaType** ppType);
HRESULT MFCreateVideoSampleFromSurface(IUnknown* pSurface, IMFSample** ppSample);
HRESULT MFFrameRateToAverageTimePerFrame(UINT32 uiNumerator, UINT32 uiDenominator, UINT64* pullTimePerFrame);

// Into the whole surface, without filter, palette or colour key.
HRESULT D3DXLoadSurfaceFromMemory(IDirect3DSurface9* pSurface, const void* pBits, D3DFORMAT format, UINT uiPitch,
                                  const RECT& rcSource);
} // namespace SystemFunctions
