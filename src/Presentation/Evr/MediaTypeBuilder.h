// Typed access to the attributes of a Media Foundation video type. Each operation returns the result of its call.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Presentation/VideoGeometry.h"

MFVideoArea MakeArea(float x, float y, DWORD dwWidth, DWORD dwHeight);

namespace EVRHelper
{
class CMediaTypeBuilder
{
public:
    IMFMediaType* Type() const { return m_pType; }

    HRESULT CopyFrom(IMFMediaType* pSource) { return pSource->CopyAllItems(m_pType); }
    HRESULT IsCompressedFormat(BOOL* pbCompressed) const { return m_pType->IsCompressedFormat(pbCompressed); }

protected:
    CComPtr<IMFMediaType> m_pType;
};

class CVideoTypeBuilder : public CMediaTypeBuilder
{
public:
    // Over the given type, which must be a video type (MF_E_INVALIDTYPE), or over a new one.
    static HRESULT Create(IMFMediaType* pType, CVideoTypeBuilder* pBuilder);
    static HRESULT Create(CVideoTypeBuilder* pBuilder);

    HRESULT GetFourCC(DWORD* pdwFourCC) const;
    HRESULT GetInterlaceMode(UINT32* puiMode) const;
    HRESULT GetFrameDimensions(UINT32* puiWidth, UINT32* puiHeight) const;
    HRESULT SetFrameDimensions(UINT32 uiWidth, UINT32 uiHeight);

    // The frame size with the pixel aspect ratio, which is 1:1 when the type has none.
    HRESULT GetGeometry(FrameGeometry* pGeometry) const;

    // What goes with the frame size: pan and scan off, the pixel aspect ratio, and the three apertures, which cover
    // the whole frame.
    HRESULT SetFrameShape(const FrameGeometry& geometry);

    // BT.709 in the studio range, for a dim room.
    HRESULT SetPresentationColors();
};
} // namespace EVRHelper
