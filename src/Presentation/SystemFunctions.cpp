#include "Presentation/SystemFunctions.h"

#include "Platform/Com/DynamicLibrary.h"
#include "RuntimeLogger/Log.h"

#include <d3dx9.h>

namespace
{
template <class Function>
class CSystemFunction
{
public:
    CSystemFunction(const wchar_t* fileName, const char* name)
    {
        CDynamicLibrary library(fileName, CDynamicLibrary::Search::ApplicationAndSystem);
        m_pFunction = library.Find<Function>(name);
        if (m_pFunction)
            library.Detach();
        else
            QV_LOG_ERROR(L"%hs of %s not found on the system", name, fileName);
    }

    template <class... Arguments>
    HRESULT operator()(Arguments... arguments) const
    {
        return m_pFunction ? m_pFunction(arguments...) : E_FAIL;
    }

private:
    Function* m_pFunction;
};
} // namespace

#define QV_SYSTEM_FUNCTION(fileName, name) static const CSystemFunction<decltype(::name)> function(fileName, #name)

HRESULT SystemFunctions::Direct3DCreate9Ex(IDirect3D9Ex** ppD3D)
{
    QV_SYSTEM_FUNCTION(L"d3d9.dll", Direct3DCreate9Ex);
    return function(D3D_SDK_VERSION, ppD3D);
}

HRESULT SystemFunctions::DXVA2CreateDirect3DDeviceManager9(UINT* puiResetToken, IDirect3DDeviceManager9** ppManager)
{
    QV_SYSTEM_FUNCTION(L"dxva2.dll", DXVA2CreateDirect3DDeviceManager9);
    return function(puiResetToken, ppManager);
}

HRESULT SystemFunctions::MFCreateMediaType(IMFMediaType** ppType)
{
    QV_SYSTEM_FUNCTION(L"mfplat.dll", MFCreateMediaType);
    return function(ppType);
}

HRESULT SystemFunctions::MFCreateVideoSampleFromSurface(IUnknown* pSurface, IMFSample** ppSample)
{
    QV_SYSTEM_FUNCTION(L"evr.dll", MFCreateVideoSampleFromSurface);
    return function(pSurface, ppSample);
}

HRESULT SystemFunctions::MFFrameRateToAverageTimePerFrame(UINT32 uiNumerator, UINT32 uiDenominator,
                                                          UINT64* pullTimePerFrame)
{
    QV_SYSTEM_FUNCTION(L"mfplat.dll", MFFrameRateToAverageTimePerFrame);
    return function(uiNumerator, uiDenominator, pullTimePerFrame);
}

HRESULT SystemFunctions::D3DXLoadSurfaceFromMemory(IDirect3DSurface9* pSurface, const void* pBits, D3DFORMAT format,
                                                   UINT uiPitch, const RECT& rcSource)
{
    QV_SYSTEM_FUNCTION(L"d3dx9_43.dll", D3DXLoadSurfaceFromMemory);
    return function(pSurface, nullptr, nullptr, pBits, format, uiPitch, nullptr, &rcSource, D3DX_FILTER_NONE, 0);
}
