// Adapter between the renderer-neutral alpha-bitmap parameters and one kind of video renderer. Until Attach has
// succeeded, the operations of a derived adapter give E_POINTER.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/Overlay.h"

class CAlphaBitmapBase
{
public:
    virtual ~CAlphaBitmapBase() = default;

    virtual HRESULT ClearAlphaBitmap() { return E_NOTIMPL; }
    virtual HRESULT SetAlphaBitmap(IQVPCAlphaBitmapParams* pParams) = 0;
    virtual HRESULT GetAlphaBitmapParameters(IQVPCAlphaBitmapParams** ppParams) = 0;
    virtual HRESULT UpdateAlphaBitmapParameters(IQVPCAlphaBitmapParams* pParams) = 0;
    virtual HRESULT Attach(IUnknown* pRenderer) = 0;
};
