// The bitmap side of the three video renderers, which Wine's own either lack or ignore. The fake answers as the one
// renderer it is told to be, and keeps what it was given last.
#pragma once

#include "Support/SurfaceRecorder.h"

namespace Support
{
enum class RendererKind
{
    Vmr7,
    Vmr9,
    Evr
};

struct MixerBitmapCall
{
    enum Method
    {
        None,
        Set,
        Update,
        Clear
    };

    Method method = None;
    DWORD flags = 0;
    HDC hdc = nullptr;
    const void* surface = nullptr;
    RECT source{};
    MFVideoNormalizedRect destination{};
    float alpha = 0;
    COLORREF key = 0;
    DWORD filterMode = 0;
    std::vector<D3DCOLOR> pixels; // Of the surface, or the top left 2 by 2 of the device context without alpha.
};

class FakeMixerBitmap : public CComObjectRootEx<CComMultiThreadModel>,
                        public IVMRMixerBitmap,
                        public IVMRMixerBitmap9,
                        public IMFVideoMixerBitmap,
                        public IMFGetService
{
public:
    BEGIN_COM_MAP(FakeMixerBitmap)
        COM_INTERFACE_ENTRY(IMFGetService)
        COM_INTERFACE_ENTRY_FUNC_BLIND(QueryVmrInterface)
    END_COM_MAP()

    explicit FakeMixerBitmap(RendererKind kind) : m_kind(kind) {}

    MixerBitmapCall last;

    STDMETHODIMP GetService(REFGUID service, REFIID iid, void** ppv) override;

    STDMETHODIMP SetAlphaBitmap(const VMRALPHABITMAP* p) override { return Keep(MixerBitmapCall::Set, *p); }
    STDMETHODIMP UpdateAlphaBitmapParameters(VMRALPHABITMAP* p) override { return Keep(MixerBitmapCall::Update, *p); }
    STDMETHODIMP GetAlphaBitmapParameters(VMRALPHABITMAP* p) override;

    STDMETHODIMP SetAlphaBitmap(const VMR9AlphaBitmap* p) override { return Keep(MixerBitmapCall::Set, *p); }
    STDMETHODIMP UpdateAlphaBitmapParameters(const VMR9AlphaBitmap* p) override
    {
        return Keep(MixerBitmapCall::Update, *p);
    }
    STDMETHODIMP GetAlphaBitmapParameters(VMR9AlphaBitmap* p) override;

    STDMETHODIMP SetAlphaBitmap(const MFVideoAlphaBitmap* p) override;
    STDMETHODIMP UpdateAlphaBitmapParameters(const MFVideoAlphaBitmapParams* p) override;
    STDMETHODIMP GetAlphaBitmapParameters(MFVideoAlphaBitmapParams* p) override;
    STDMETHODIMP ClearAlphaBitmap() override;

private:
    HRESULT QueryVmrInterface(REFIID iid, void** ppv);
    HRESULT Keep(MixerBitmapCall::Method method, const VMRALPHABITMAP& bitmap);
    HRESULT Keep(MixerBitmapCall::Method method, const VMR9AlphaBitmap& bitmap);
    void KeepPicture(HDC hdc, IDirect3DSurface9* pSurface);

    const RendererKind m_kind;
    VMRALPHABITMAP m_vmr7{};
    VMR9AlphaBitmap m_vmr9{};
    MFVideoAlphaBitmapParams m_evr{};
};
} // namespace Support
