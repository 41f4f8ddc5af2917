// The two ends of surface output: the host's callbacks, and the presenter that feeds one of them.
#pragma once

#include "Presentation/RenderingCallback.h"
#include "Public/SurfaceRendering.h"

#include <mutex>

class CD3DImageAllocatorPresenter;
class CD3DImageEVRPresenter;
using EvrSurfacePresenter = CComPolyObject<CD3DImageEVRPresenter>;

// Any thread may call it. What it hands out carries a reference, so a teardown elsewhere cannot pull it away.
class CSurfaceOutput
{
public:
    CSurfaceOutput();
    ~CSurfaceOutput();

    void SetRenderingCallback(IQVPC3DRenderingCallback* pCallback) { Store(m_pRenderingCallback, pCallback); }
    CComPtr<IQVPC3DRenderingCallback> GetRenderingCallback() const { return Load(m_pRenderingCallback); }

    void SetSurfaceCallback(IQVPCD3D9SurfaceRenderingCallback* pCallback);
    // A function that hands a frame to the host's surface callback and keeps that alive; empty without a callback.
    RenderingCallback BindSurfaceCallback() const;

    void KeepPresenter(CD3DImageAllocatorPresenter* pPresenter);
    void KeepPresenter(EvrSurfacePresenter* pPresenter);
    CComPtr<CD3DImageAllocatorPresenter> GetAllocatorPresenter() const;
    void ReleasePresenters();

    void UpdateReferenceWindow(HWND hwnd) const;
    void UpdateReferenceResolution(SIZE resolution) const;

private:
    template <class T>
    CComPtr<T> Load(const CComPtr<T>& pMember) const
    {
        const std::scoped_lock lock(m_lock);
        return pMember;
    }

    // The previous object is released outside the lock.
    template <class T>
    void Store(CComPtr<T>& pMember, std::type_identity_t<CComPtr<T>> pObject)
    {
        const std::scoped_lock lock(m_lock);
        std::swap(pMember.p, pObject.p);
    }

    mutable std::mutex m_lock;
    CComPtr<IQVPC3DRenderingCallback> m_pRenderingCallback;
    CComPtr<IQVPCD3D9SurfaceRenderingCallback> m_pD3DSurfaceRenderingCallback;
    CComPtr<CD3DImageAllocatorPresenter> m_pAllocatorPresenter;
    CComPtr<EvrSurfacePresenter> m_pEvrPresenter;
};
