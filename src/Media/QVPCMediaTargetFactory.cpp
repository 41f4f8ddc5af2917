/*
 * Creates CQVPCMediaTarget objects, filled through CreateFilled before the caller gets them. The
 * function given to CreateFilled calls the one setter that fits the output, and its HRESULT
 * carries a refusal, such as E_POINTER for a null callback.
 */
#include "Media/QVPCMediaTargetFactory.h"

#include "Media/CreateFilled.h"
#include "Media/QVPCMediaTarget.h"

STDMETHODIMP CQVPCMediaTargetFactory::CreateSequentialStreamTarget(HWND hWnd, IQVPCMediaTarget** ppTarget)
{
    return CreateFilled<CQVPCMediaTarget>(ppTarget,
                                          [&](auto& target) { return target.SetSequentialStreamOutput(hWnd); });
}

STDMETHODIMP CQVPCMediaTargetFactory::CreateSurfaceAllocatorTarget(HWND hWnd, IQVPC3DRenderingCallback* pCallback,
                                                                   IQVPCMediaTarget** ppTarget)
{
    return CreateFilled<CQVPCMediaTarget>(
        ppTarget, [&](auto& target) { return target.SetSurfaceAllocatorOutput(hWnd, pCallback); });
}

STDMETHODIMP CQVPCMediaTargetFactory::CreateD3D9SurfaceTarget(HWND hWnd, IQVPCD3D9SurfaceRenderingCallback* pCallback,
                                                              IQVPCMediaTarget** ppTarget)
{
    return CreateFilled<CQVPCMediaTarget>(ppTarget,
                                          [&](auto& target) { return target.SetD3D9SurfaceOutput(hWnd, pCallback); });
}

// Calls no setter: the target type and window stay null, and both callback getters answer
// E_POINTER.
STDMETHODIMP CQVPCMediaTargetFactory::CreateDefaultTarget(IQVPCMediaTarget** ppTarget)
{
    return CreateFilled<CQVPCMediaTarget>(ppTarget, [](auto&) { return S_OK; });
}
