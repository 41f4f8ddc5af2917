// A GPU video effect in both its forms. As an allocator it passes the chain on; as a transform it is only wired up.
#pragma once

#include "Support/RecordingVideoEffect.h"
#include "Support/ScopedClass.h"

// A function of a system library, which stays loaded.
#define CALL_LIBRARY(library, function)                                                                                \
    reinterpret_cast<decltype(function)*>(reinterpret_cast<void*>(GetProcAddress(LoadLibraryW(library), #function)))

// One object plays both roles, so a test chooses the role by the class identifier it installs the
// effect under. As an allocator it needs AdviseNotify first: the calls it forwards go straight to
// m_pNext, which is null until then.
class CFakeGpuEffect : public WithInterfaces<Support::CRecordingVideoEffect, IGpuVideoRotation, IVMRSurfaceAllocator9,
                                             IVMRSurfaceAllocatorNotify9, IMFTransform, IMFVideoMixerControl>
{
public:
    // Reported through GetAttributes as the transform's type, by which the topology code orders
    // the effects.
    UINT32 typeValue = 0;
    DWORD angle = 0;
    MFVideoNormalizedRect outputRect{};

    STDMETHODIMP SetAngle(DWORD value) override { return ReturnValue(&angle, value); }
    STDMETHODIMP_(DWORD) GetAngle() override { return angle; }

    STDMETHODIMP AdviseNotify(IVMRSurfaceAllocatorNotify9* pNotify) override
    {
        // The pointer is stored before Record decides the result, so it is kept even when a test
        // has the call refused.
        m_pNext = pNotify;
        return Record("AdviseNotify");
    }
    STDMETHODIMP AdviseSurfaceAllocator(DWORD_PTR id, IVMRSurfaceAllocator9* pAllocator) override
    {
        // The result of Record is dropped here, so the call is logged and forwarded whatever
        // Record returns. The two calls below forward without logging, which keeps a test's list
        // of calls down to the two Advise calls.
        Record("AdviseSurfaceAllocator");
        return m_pNext->AdviseSurfaceAllocator(id, pAllocator);
    }
    STDMETHODIMP SetD3DDevice(IDirect3DDevice9* pDevice, HMONITOR hMonitor) override
    {
        return m_pNext->SetD3DDevice(pDevice, hMonitor);
    }
    STDMETHODIMP AllocateSurfaceHelper(VMR9AllocationInfo* pInfo, DWORD* pCount,
                                       IDirect3DSurface9** ppSurfaces) override
    {
        return m_pNext->AllocateSurfaceHelper(pInfo, pCount, ppSurfaces);
    }

    STDMETHODIMP GetAttributes(IMFAttributes** ppAttributes) override
    {
        // Builds a new store on each call, filled with the typeValue of that moment. The caller
        // owns the reference it receives.
        RETURN_IF_FAILED(CALL_LIBRARY(L"mfplat.dll", MFCreateAttributes)(ppAttributes, 1));
        return (*ppAttributes)->SetUINT32(VE_TRANSFORM_TYPE_ID, typeValue);
    }
    STDMETHODIMP SetStreamOutputRect(DWORD, const MFVideoNormalizedRect* pRect) override
    {
        // The stream number is ignored and the last rectangle wins. A rectangle that is still all
        // zeros shows that the call did not come.
        return ReturnValue(&outputRect, *pRect);
    }

    UNUSED_METHOD(InitializeDevice, DWORD_PTR, VMR9AllocationInfo*, DWORD*)
    UNUSED_METHOD(TerminateDevice, DWORD_PTR)
    UNUSED_METHOD(GetSurface, DWORD_PTR, DWORD, DWORD, IDirect3DSurface9**)
    UNUSED_METHOD(ChangeD3DDevice, IDirect3DDevice9*, HMONITOR)
    UNUSED_METHOD(NotifyEvent, LONG, LONG_PTR, LONG_PTR)
    UNUSED_METHOD(GetStreamLimits, DWORD*, DWORD*, DWORD*, DWORD*)
    UNUSED_METHOD(GetStreamCount, DWORD*, DWORD*)
    UNUSED_METHOD(GetStreamIDs, DWORD, DWORD*, DWORD, DWORD*)
    UNUSED_METHOD(GetInputStreamInfo, DWORD, MFT_INPUT_STREAM_INFO*)
    UNUSED_METHOD(GetOutputStreamInfo, DWORD, MFT_OUTPUT_STREAM_INFO*)
    UNUSED_METHOD(GetInputStreamAttributes, DWORD, IMFAttributes**)
    UNUSED_METHOD(GetOutputStreamAttributes, DWORD, IMFAttributes**)
    UNUSED_METHOD(DeleteInputStream, DWORD)
    UNUSED_METHOD(AddInputStreams, DWORD, DWORD*)
    UNUSED_METHOD(GetInputAvailableType, DWORD, DWORD, IMFMediaType**)
    UNUSED_METHOD(GetOutputAvailableType, DWORD, DWORD, IMFMediaType**)
    UNUSED_METHOD(SetInputType, DWORD, IMFMediaType*, DWORD)
    UNUSED_METHOD(SetOutputType, DWORD, IMFMediaType*, DWORD)
    UNUSED_METHOD(GetInputCurrentType, DWORD, IMFMediaType**)
    UNUSED_METHOD(GetOutputCurrentType, DWORD, IMFMediaType**)
    UNUSED_METHOD(GetInputStatus, DWORD, DWORD*)
    UNUSED_METHOD(GetOutputStatus, DWORD*)
    UNUSED_METHOD(SetOutputBounds, LONGLONG, LONGLONG)
    UNUSED_METHOD(ProcessEvent, DWORD, IMFMediaEvent*)
    UNUSED_METHOD(ProcessMessage, MFT_MESSAGE_TYPE, ULONG_PTR)
    UNUSED_METHOD(ProcessInput, DWORD, IMFSample*, DWORD)
    UNUSED_METHOD(ProcessOutput, DWORD, DWORD, MFT_OUTPUT_DATA_BUFFER*, DWORD*)
    UNUSED_METHOD(SetStreamZOrder, DWORD, DWORD)
    UNUSED_METHOD(GetStreamZOrder, DWORD, DWORD*)
    UNUSED_METHOD(GetStreamOutputRect, DWORD, MFVideoNormalizedRect*)

private:
    IVMRSurfaceAllocatorNotify9* m_pNext = nullptr; // No reference: the renderer owns the chain.
};

// An effect under a class identifier, with no controls but the given ones.
template <class... Controls>
class InstalledEffect
{
public:
    // m_class is initialised from m_pEffect, so m_pEffect has to stay declared before it.
    // Destruction runs the other way round, so m_class goes first, while the effect is still held.
    explicit InstalledEffect(REFCLSID clsid, UINT32 typeValue = 0) : m_class(clsid, m_pEffect->GetUnknown())
    {
        m_pEffect->typeValue = typeValue;
        // A new control interface that tests should be able to withhold must be added to this
        // list. The allocator and transform interfaces are not in it, so even InstalledEffect<>
        // can still be chained or put into a topology.
        HideOthers<ISmartSharpen, ISmartColor, IGpuVideoEffect, IGpuVideoRotation, ISmartSubtitle>();
    }

    CFakeGpuEffect* operator->() const { return m_pEffect; }

private:
    // With an empty pack the fold over || yields false, so InstalledEffect<> offers none of the
    // listed controls.
    template <class Control>
    static constexpr bool kIsOffered = (std::is_same_v<Control, Controls> || ...);

    // Expands to one expression per listed interface. For InstalledEffect<ISmartSharpen> the first
    // does nothing and the other four hide their interface.
    template <class... All>
    void HideOthers()
    {
        ((kIsOffered<All> ? void() : m_pEffect->template Hide<All>()), ...);
    }

    const CComPtr<CFakeGpuEffect> m_pEffect = new CFakeGpuEffect;
    const Support::ScopedClass m_class;
};
