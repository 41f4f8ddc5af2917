/*
 * Keeps the host's callbacks and the presenters behind one mutex, through Load and Store. Methods
 * that call into a presenter first copy a reference under the lock and make the call after the
 * lock is gone, so a slow or re-entrant call does not hold up other threads here.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/SurfaceOutput.h"

#include "Presentation/Evr/D3DImageEVRPresenter.h"
#include "Presentation/Vmr9/D3DImageAllocatorPresenter.h"

// Defined here because releasing the presenter pointers needs the full classes, which the header
// only declares.
CSurfaceOutput::CSurfaceOutput() = default;
CSurfaceOutput::~CSurfaceOutput() = default;

void CSurfaceOutput::SetSurfaceCallback(IQVPCD3D9SurfaceRenderingCallback* pCallback)
{
    Store(m_pD3DSurfaceRenderingCallback, pCallback);
}

RenderingCallback CSurfaceOutput::BindSurfaceCallback() const
{
    // The returned function keeps the callback set at this moment; a later SetSurfaceCallback does
    // not alter it.
    const CComPtr<IQVPCD3D9SurfaceRenderingCallback> pCallback = Load(m_pD3DSurfaceRenderingCallback);
    if (!pCallback)
        return nullptr;
    return [pCallback](IDirect3DSurface9* pSurface) { return pCallback->RenderSurface(pSurface); };
}

void CSurfaceOutput::KeepPresenter(CD3DImageAllocatorPresenter* pPresenter)
{
    Store(m_pAllocatorPresenter, pPresenter);
}

void CSurfaceOutput::KeepPresenter(EvrSurfacePresenter* pPresenter)
{
    Store(m_pEvrPresenter, pPresenter);
}

CComPtr<CD3DImageAllocatorPresenter> CSurfaceOutput::GetAllocatorPresenter() const
{
    return Load(m_pAllocatorPresenter);
}

void CSurfaceOutput::ReleasePresenters()
{
    Store(m_pAllocatorPresenter, nullptr);
    Store(m_pEvrPresenter, nullptr);
}

void CSurfaceOutput::UpdateReferenceWindow(HWND hwnd) const
{
    if (const auto pPresenter = Load(m_pAllocatorPresenter))
        pPresenter->UpdateReferenceWindow(hwnd);
    if (const auto pPresenter = Load(m_pEvrPresenter))
        pPresenter->m_contained.UpdateReferenceWindow(hwnd);
}

void CSurfaceOutput::UpdateReferenceResolution(SIZE resolution) const
{
    // An allocator-presenter takes precedence; the EVR presenter gets the resolution only without
    // one.
    if (const auto pAllocatorPresenter = Load(m_pAllocatorPresenter))
        pAllocatorPresenter->UpdateReferenceResolution(resolution);
    else if (const auto pEvrPresenter = Load(m_pEvrPresenter))
        pEvrPresenter->m_contained.UpdateReferenceResolution(resolution);
}
