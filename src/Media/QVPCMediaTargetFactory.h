// The class through which a host makes media targets.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/MediaTarget.h"

// Without fields of its own, so there is no state that calls from different threads could disturb.
class CQVPCMediaTargetFactory : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCMediaTargetFactory
{
public:
    // IQVPCMediaTargetFactoryOld is not a direct base; its entry relies on IQVPCMediaTargetFactory
    // deriving from it. Clients that ask for either interface reach the same object.
    BEGIN_COM_MAP(CQVPCMediaTargetFactory)
        COM_INTERFACE_ENTRY(IQVPCMediaTargetFactoryOld)
        COM_INTERFACE_ENTRY(IQVPCMediaTargetFactory)
    END_COM_MAP()

    STDMETHODIMP CreateSequentialStreamTarget(HWND hWnd, IQVPCMediaTarget** ppTarget) override;
    STDMETHODIMP CreateSurfaceAllocatorTarget(HWND hWnd, IQVPC3DRenderingCallback* pCallback,
                                              IQVPCMediaTarget** ppTarget) override;
    STDMETHODIMP CreateD3D9SurfaceTarget(HWND hWnd, IQVPCD3D9SurfaceRenderingCallback* pCallback,
                                         IQVPCMediaTarget** ppTarget) override;
    STDMETHODIMP CreateDefaultTarget(IQVPCMediaTarget** ppTarget) override;
};
