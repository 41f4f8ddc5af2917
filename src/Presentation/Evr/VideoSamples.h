// Video samples over Direct3D surfaces, as both EVR presenters make and use them.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace EVRHelper
{
// Whether the device's adapter takes the format as a back buffer in a window; the default adapter without a device.
HRESULT CheckBackBufferFormat(IDirect3D9* pD3D, IDirect3DDevice9* pDevice, D3DFORMAT format);

// Fills the surface with black and wraps it.
HRESULT CreateBlackSample(IDirect3DDevice9* pDevice, IDirect3DSurface9* pSurface, IMFSample** ppSample);

HRESULT GetSampleSurface(IMFSample* pSample, IDirect3DSurface9** ppSurface);

// The callback is invoked once, on a thread of the system's, when the last reference to the sample has gone.
HRESULT TrackSample(IMFSample* pSample, IMFAsyncCallback* pCallback);
HRESULT GetReleasedSample(IMFAsyncResult* pResult, IMFSample** ppSample);

// Asks the mixer for the current picture again instead of the next one. Clearing that also drops the sample's
// attributes.
HRESULT SetDesiredSampleTime(IMFSample* pSample, LONGLONG llTime, LONGLONG llDuration);
HRESULT ClearDesiredSampleTime(IMFSample* pSample);
} // namespace EVRHelper
