/*
 * Reads and writes the video attributes of a media type that the builder holds. A builder has to
 * be filled by one of the Create functions first, since the other methods use m_pType without a
 * check. To derive a type, a caller creates an empty one, copies a proposal into it and then
 * overwrites size, shape and colours.
 */
#include "Presentation/Evr/MediaTypeBuilder.h"

#include "Presentation/SystemFunctions.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Splits the offset into a whole part and a fraction in 1/65536 units: 1.25 becomes value 1 and
// fraction 0.25 * 65536 = 16384. The whole part has to fit a short.
MFOffset MakeOffset(float fOffset)
{
    const auto value = static_cast<short>(static_cast<LONG>(fOffset));
    return {static_cast<WORD>(static_cast<LONG>((fOffset - value) * 65536.0f)), value};
}
} // namespace

MFVideoArea MakeArea(float x, float y, DWORD dwWidth, DWORD dwHeight)
{
    return {MakeOffset(x), MakeOffset(y), {static_cast<LONG>(dwWidth), static_cast<LONG>(dwHeight)}};
}

namespace EVRHelper
{
HRESULT CVideoTypeBuilder::Create(IMFMediaType* pType, CVideoTypeBuilder* pBuilder)
{
    QV_RETURN_IF_NULL(pType);
    GUID guidMajorType = GUID_NULL;
    QV_RETURN_IF_FAILED(pType->GetMajorType(&guidMajorType));
    QV_RETURN_IF_FALSE(guidMajorType == MFMediaType_Video, MF_E_INVALIDTYPE);
    // Assigned after the major type is checked, so a refused type leaves the builder as it was.
    pBuilder->m_pType = pType;
    return S_OK;
}

HRESULT CVideoTypeBuilder::Create(CVideoTypeBuilder* pBuilder)
{
    CComPtr<IMFMediaType> pType;
    QV_RETURN_IF_FAILED(SystemFunctions::MFCreateMediaType(&pType));
    // The major type must be set before the other Create is called, because that one refuses a
    // type that is not video.
    QV_RETURN_IF_FAILED(pType->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Video));
    return Create(pType, pBuilder);
}

// Video subtype GUIDs carry the FourCC or D3DFORMAT number in their first field, which is why
// Data1 is enough and callers can cast it to D3DFORMAT.
HRESULT CVideoTypeBuilder::GetFourCC(DWORD* pdwFourCC) const
{
    GUID guidSubtype = GUID_NULL;
    const HRESULT hr = m_pType->GetGUID(MF_MT_SUBTYPE, &guidSubtype);
    *pdwFourCC = guidSubtype.Data1;
    return hr;
}

HRESULT CVideoTypeBuilder::GetInterlaceMode(UINT32* puiMode) const
{
    return m_pType->GetUINT32(MF_MT_INTERLACE_MODE, puiMode);
}

HRESULT CVideoTypeBuilder::GetFrameDimensions(UINT32* puiWidth, UINT32* puiHeight) const
{
    return ::MFGetAttributeSize(m_pType, MF_MT_FRAME_SIZE, puiWidth, puiHeight);
}

HRESULT CVideoTypeBuilder::GetGeometry(FrameGeometry* pGeometry) const
{
    *pGeometry = {};
    ::MFGetAttributeRatio(m_pType, MF_MT_PIXEL_ASPECT_RATIO, &pGeometry->uiPixelAspectX, &pGeometry->uiPixelAspectY);
    // The frame size alone decides the result. A missing pixel aspect ratio is tolerated and
    // leaves the values FrameGeometry starts with.
    return GetFrameDimensions(&pGeometry->uiWidth, &pGeometry->uiHeight);
}

HRESULT CVideoTypeBuilder::SetFrameDimensions(UINT32 uiWidth, UINT32 uiHeight)
{
    return ::MFSetAttributeSize(m_pType, MF_MT_FRAME_SIZE, uiWidth, uiHeight);
}

// Makes the whole frame visible with the given pixel shape. It does not write the frame size, so
// SetFrameDimensions must be called with the same width and height for the two to agree.
HRESULT CVideoTypeBuilder::SetFrameShape(const FrameGeometry& geometry)
{
    QV_RETURN_IF_FAILED(m_pType->SetUINT32(MF_MT_PAN_SCAN_ENABLED, FALSE));
    QV_RETURN_IF_FAILED(
        ::MFSetAttributeRatio(m_pType, MF_MT_PIXEL_ASPECT_RATIO, geometry.uiPixelAspectX, geometry.uiPixelAspectY));

    const MFVideoArea area = MakeArea(0, 0, geometry.uiWidth, geometry.uiHeight);
    // All three apertures get the same area, starting at 0, 0. One left over from a copied type
    // could still describe the old size and crop the picture.
    for (const GUID& aperture : {MF_MT_GEOMETRIC_APERTURE, MF_MT_PAN_SCAN_APERTURE, MF_MT_MINIMUM_DISPLAY_APERTURE})
        QV_RETURN_IF_FAILED(m_pType->SetBlob(aperture, reinterpret_cast<const UINT8*>(&area), sizeof(area)));
    return S_OK;
}

// Overwrites whatever colour description was copied, so the mixer is asked for BT.709 with a
// nominal range of 16 to 235 whatever the source declares. A failure part way leaves the earlier
// attributes changed.
HRESULT CVideoTypeBuilder::SetPresentationColors()
{
    QV_RETURN_IF_FAILED(m_pType->SetUINT32(MF_MT_YUV_MATRIX, MFVideoTransferMatrix_BT709));
    QV_RETURN_IF_FAILED(m_pType->SetUINT32(MF_MT_TRANSFER_FUNCTION, MFVideoTransFunc_709));
    QV_RETURN_IF_FAILED(m_pType->SetUINT32(MF_MT_VIDEO_PRIMARIES, MFVideoPrimaries_BT709));
    QV_RETURN_IF_FAILED(m_pType->SetUINT32(MF_MT_VIDEO_NOMINAL_RANGE, MFNominalRange_16_235));
    QV_RETURN_IF_FAILED(m_pType->SetUINT32(MF_MT_VIDEO_LIGHTING, MFVideoLighting_dim));
    return S_OK;
}
} // namespace EVRHelper
