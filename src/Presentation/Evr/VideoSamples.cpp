/*
 * Connects Media Foundation samples with the Direct3D 9 surfaces beneath them. CreateBlackSample
 * wraps a surface and GetSampleSurface gets it back. TrackSample and GetReleasedSample are two
 * ends of one path: the first registers a callback on a sample, the second takes the sample from
 * the result which that callback receives. The functions keep no state of their own.
 */
#include "Presentation/Evr/VideoSamples.h"

#include "Presentation/SystemFunctions.h"
#include "RuntimeLogger/Log.h"

namespace EVRHelper
{
HRESULT CheckBackBufferFormat(IDirect3D9* pD3D, IDirect3DDevice9* pDevice, D3DFORMAT format)
{
    // These defaults stand when there is no device; otherwise the device's own adapter and type
    // replace them.
    D3DDEVICE_CREATION_PARAMETERS cp{D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, nullptr, 0};
    if (pDevice)
        QV_RETURN_IF_FAILED(pDevice->GetCreationParameters(&cp));
    D3DDISPLAYMODE mode{};
    QV_RETURN_IF_FAILED(pD3D->GetAdapterDisplayMode(cp.AdapterOrdinal, &mode));
    // TRUE asks about windowed use, where the display format is the desktop's current one, so the
    // answer can change with the display mode.
    return QV_LOG_IF_FAILED(pD3D->CheckDeviceType(cp.AdapterOrdinal, cp.DeviceType, mode.Format, format, TRUE));
}

HRESULT CreateBlackSample(IDirect3DDevice9* pDevice, IDirect3DSurface9* pSurface, IMFSample** ppSample)
{
    QV_RETURN_IF_FAILED(pDevice->ColorFill(pSurface, nullptr, D3DCOLOR_XRGB(0, 0, 0)));
    return QV_LOG_IF_FAILED(SystemFunctions::MFCreateVideoSampleFromSurface(pSurface, ppSample));
}

HRESULT GetSampleSurface(IMFSample* pSample, IDirect3DSurface9** ppSurface)
{
    CComPtr<IMFMediaBuffer> pBuffer;
    QV_RETURN_IF_FAILED(pSample->GetBufferByIndex(0, &pBuffer));
    CComPtr<IMFGetService> pServices;
    // The surface is reached as a service of the buffer, not by querying the buffer for it.
    QV_RETURN_IF_FAILED(pBuffer.QueryInterface(&pServices));
    return QV_LOG_IF_FAILED(pServices->GetService(MR_BUFFER_SERVICE, IID_PPV_ARGS(ppSurface)));
}

HRESULT TrackSample(IMFSample* pSample, IMFAsyncCallback* pCallback)
{
    CComPtr<IMFTrackedSample> pTracked;
    QV_RETURN_IF_FAILED(pSample->QueryInterface(IID_PPV_ARGS(&pTracked)));
    // The registration serves a single release, so a sample that is used again must be tracked
    // again.
    return QV_LOG_IF_FAILED(pTracked->SetAllocator(pCallback, nullptr));
}

HRESULT GetReleasedSample(IMFAsyncResult* pResult, IMFSample** ppSample)
{
    QV_RETURN_IF_NULL(pResult);
    CComPtr<IUnknown> pObject;
    QV_RETURN_IF_FAILED(pResult->GetObject(&pObject));
    return QV_LOG_IF_FAILED(pObject.QueryInterface(ppSample));
}

HRESULT SetDesiredSampleTime(IMFSample* pSample, LONGLONG llTime, LONGLONG llDuration)
{
    CComPtr<IMFDesiredSample> pDesired;
    QV_RETURN_IF_FAILED(pSample->QueryInterface(IID_PPV_ARGS(&pDesired)));
    // This call returns no result, so only the query above can fail.
    pDesired->SetDesiredSampleTimeAndDuration(llTime, llDuration);
    return S_OK;
}

HRESULT ClearDesiredSampleTime(IMFSample* pSample)
{
    CComPtr<IMFDesiredSample> pDesired;
    QV_RETURN_IF_FAILED(pSample->QueryInterface(IID_PPV_ARGS(&pDesired)));
    pDesired->Clear();
    return S_OK;
}
} // namespace EVRHelper
