/*
 * Reads a bitmap's description from a mixer setup object. The blending values come from plain
 * getters, while the picture arrives in a single variant that has three readers: one for a pixel
 * array, one for a surface and one for a device context. The caller must pick the reader that
 * fits, since a variant of another type gives E_INVALIDARG.
 */
#include "Presentation/Overlay/BitmapDescription.h"

#include "RuntimeLogger/Log.h"

#include <span>

HRESULT BitmapBlending::ReadFrom(IQVPCBitmapMixerSetup* pSetup)
{
    QV_RETURN_IF_FAILED(pSetup->get_PixelFormat(&dwPixelFormat));
    QV_RETURN_IF_FAILED(pSetup->get_ColorKey(&clrKey));
    QV_RETURN_IF_FAILED(pSetup->get_Alpha(&fAlpha));
    QV_RETURN_IF_FAILED(pSetup->get_SourceRect(&rcSource));
    QV_RETURN_IF_FAILED(pSetup->get_DestRect(&nrcDest));
    return S_OK;
}

HRESULT ReadPixelArray(IQVPCBitmapMixerSetup* pSetup, PixelArray* pPixels)
{
    QV_RETURN_IF_FAILED(pSetup->get_Width(&pPixels->dwWidth));
    QV_RETURN_IF_FAILED(pSetup->get_Height(&pPixels->dwHeight));
    QV_RETURN_IF_FAILED(pSetup->get_PixelFormat(&pPixels->dwPixelFormat));

    CComVariant varData;
    QV_RETURN_IF_FAILED(pSetup->get_BitmapData(&varData));
    QV_RETURN_IF_FALSE(varData.vt == (VT_ARRAY | VT_I4), E_INVALIDARG);
    const SAFEARRAY* pArray = varData.parray;
    // The span below treats the data as one row of LONGs, which holds only for this shape.
    QV_RETURN_IF_FALSE(pArray != nullptr && pArray->cDims == 1 && pArray->cbElements == sizeof(LONG), E_INVALIDARG);

    // The array is our own copy, so it needs no lock.
    const std::span elements(static_cast<const LONG*>(pArray->pvData), pArray->rgsabound[0].cElements);
    QV_RETURN_IF_FALSE(!elements.empty(), E_INVALIDARG);
    // Each element supplies one byte: 0x180 is stored as 0x80, and four elements give four bytes.
    pPixels->bytes.assign(elements.begin(), elements.end()); // Keeps the low 8 bits of each.
    return S_OK;
}

HRESULT ReadSurface(IQVPCBitmapMixerSetup* pSetup, IDirect3DSurface9** ppSurface)
{
    CComVariant varData;
    QV_RETURN_IF_FAILED(pSetup->get_BitmapData(&varData));
    QV_RETURN_IF_FALSE(varData.vt == VT_UNKNOWN, E_INVALIDARG);
    // An empty pointer has the right variant type, so it gets a different error from a wrong type.
    QV_RETURN_IF_FALSE(varData.punkVal != nullptr, E_NOINTERFACE);
    return QV_LOG_IF_FAILED(varData.punkVal->QueryInterface(IID_PPV_ARGS(ppSurface)));
}

HRESULT ReadDeviceContext(IQVPCBitmapMixerSetup* pSetup, HDC* phdc)
{
    CComVariant varData;
    QV_RETURN_IF_FAILED(pSetup->get_BitmapData(&varData));
    // Either integer width is accepted. A VT_I8 of 0x8A010203 becomes a negative LONG, which
    // LongToHandle extends to 0xFFFFFFFF8A010203 in a 64-bit process.
    QV_RETURN_IF_FALSE(varData.vt == VT_I4 || varData.vt == VT_I8, E_INVALIDARG);

    // A GDI handle has 32 significant bits on every architecture.
    const LONG lHandle = varData.vt == VT_I4 ? varData.lVal : static_cast<LONG>(varData.llVal);
    *phdc = static_cast<HDC>(LongToHandle(lHandle));
    return S_OK;
}
