// Tells a content handler where the picture goes. Its creator fills it before anybody else sees it, so it has no lock.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/MediaTarget.h"
#include "RuntimeLogger/LoggedMember.h"

// One object offers the four interfaces whatever its output is, so a successful QueryInterface
// does not tell that a callback is there. A reader goes by GetTargetType, or tries the getter and
// expects E_POINTER.
class CQVPCMediaTarget : public CComObjectRootEx<CComMultiThreadModel>,
                         public IQVPCMediaTarget,
                         public IQVPCMediaTargetWindow,
                         public IQVPCMediaTargetSurfaceAllocator,
                         public IQVPCMediaTargetD3DImageRendering
{
public:
    BEGIN_COM_MAP(CQVPCMediaTarget)
        COM_INTERFACE_ENTRY(IQVPCMediaTarget)
        COM_INTERFACE_ENTRY(IQVPCMediaTargetWindow)
        COM_INTERFACE_ENTRY(IQVPCMediaTargetSurfaceAllocator)
        COM_INTERFACE_ENTRY(IQVPCMediaTargetD3DImageRendering)
    END_COM_MAP()

    HRESULT SetSequentialStreamOutput(HWND hWnd);
    HRESULT SetSurfaceAllocatorOutput(HWND hWnd, IQVPC3DRenderingCallback* pCallback);
    HRESULT SetD3D9SurfaceOutput(HWND hWnd, IQVPCD3D9SurfaceRenderingCallback* pCallback);
    HRESULT SetTargetType(const wchar_t* targetType); // Null changes nothing.

    STDMETHODIMP GetTargetType(BSTR* pbstrTargetType) override;
    STDMETHODIMP GetTargetWindow(HWND* phWnd) override;
    STDMETHODIMP GetSurfaceAllocator(IQVPC3DRenderingCallback** ppCallback) override;
    STDMETHODIMP GetRenderingCallback(IQVPCD3D9SurfaceRenderingCallback** ppCallback) override;

private:
    // Null until a setter runs; GetTargetType then hands out a null string with S_OK.
    CComBSTR m_bstrTargetType;
    HWND m_hWnd = nullptr;
    // Set by SetSurfaceAllocatorOutput alone; holds a reference, so the callback stays alive while
    // the target keeps it.
    CComPtr<IQVPC3DRenderingCallback> m_pSurfaceAllocator;
    // The counterpart for SetD3D9SurfaceOutput. Neither setter clears the other's pointer, so fill
    // a target once.
    CComPtr<IQVPCD3D9SurfaceRenderingCallback> m_pRenderingCallback;
    QVRuntimeLogger::LoggedMember<long> m_lifetime{0,    L"", QVRuntimeLogger::Severity::Info, kLogCategory,
                                                   this, L"CQVPCMediaTarget"};
};
