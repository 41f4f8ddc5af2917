// The callback of a host that takes the video as surfaces.
#pragma once

#include "Public/SurfaceRendering.h"
#include "Support/SurfaceRecorder.h"

namespace Support
{
class SurfaceHost : public CComObjectRootEx<CComMultiThreadModel>,
                    public IQVPCD3D9SurfaceRenderingCallback,
                    public SurfaceRecorder
{
public:
    BEGIN_COM_MAP(SurfaceHost)
        COM_INTERFACE_ENTRY(IQVPCD3D9SurfaceRenderingCallback)
    END_COM_MAP()

    STDMETHODIMP RenderSurface(IUnknown* pSurface) override { return Record(CComQIPtr<IDirect3DSurface9>(pSurface)); }
};
} // namespace Support
