/*
 * Carries alpha-bitmap parameters to the EVR mixer and back. Going out, a parameter object is read
 * into an AlphaBitmapRecord and then converted to the mixer's structure; coming back, the same
 * steps run in reverse. Attach must obtain the mixer interface first, and the other methods check
 * for it before they do anything else.
 */
#include "Presentation/Overlay/AlphaBitmapEVR.h"

#include "Presentation/Overlay/AlphaBitmapRecord.h"

namespace
{
// One table serves both directions, so a new flag needs a single row here.
constexpr AlphaBitmapFlag kFlags[] = {
    {QVPCAlphaBitmap_EntireSurface, MFVideoAlphaBitmap_EntireDDS},
    {QVPCAlphaBitmap_ColorKey, MFVideoAlphaBitmap_SrcColorKey},
    {QVPCAlphaBitmap_SourceRect, MFVideoAlphaBitmap_SrcRect},
    {QVPCAlphaBitmap_DestRect, MFVideoAlphaBitmap_DestRect},
    {QVPCAlphaBitmap_Alpha, MFVideoAlphaBitmap_Alpha},
    {QVPCAlphaBitmap_FilterMode, MFVideoAlphaBitmap_FilterMode},
};

MFVideoAlphaBitmapParams ToMixerParams(const AlphaBitmapRecord& record)
{
    MFVideoAlphaBitmapParams params{};
    params.dwFlags = ToRendererFlags(record.dwFlags, kFlags);
    params.clrSrcKey = record.clrKey;
    params.rcSrc = record.rcSource;
    CopyNormalizedRect(record.nrcDest, params.nrcDest);
    params.fAlpha = record.fAlpha;
    params.dwFilterMode = record.dwFilterMode;
    return params;
}
} // namespace

HRESULT CAlphaBitmapEVR::Attach(IUnknown* pRenderer)
{
    return AttachEVRMixer(pRenderer, m_pMixerBitmap);
}

HRESULT CAlphaBitmapEVR::ClearAlphaBitmap()
{
    QV_RETURN_IF_NULL(m_pMixerBitmap);
    return QV_LOG_IF_FAILED(m_pMixerBitmap->ClearAlphaBitmap());
}

HRESULT CAlphaBitmapEVR::SetAlphaBitmap(IQVPCAlphaBitmapParams* pParams)
{
    QV_RETURN_IF_NULL(m_pMixerBitmap);
    AlphaBitmapRecord record;
    QV_RETURN_IF_FAILED(record.ReadFrom(pParams));

    const CComQIPtr<IDirect3DSurface9> pSurface(record.pBitmap);
    MFVideoAlphaBitmap bitmap{};
    // The device context and the surface share a union, so this flag must match the member written
    // below. When the record has both, the bitmap wins.
    bitmap.GetBitmapFromDC = record.pBitmap == nullptr;
    if (bitmap.GetBitmapFromDC)
        bitmap.bitmap.hdc = record.hdc;
    else
        bitmap.bitmap.pDDS = pSurface;
    bitmap.params = ToMixerParams(record);
    return QV_LOG_IF_FAILED(m_pMixerBitmap->SetAlphaBitmap(&bitmap));
}

HRESULT CAlphaBitmapEVR::UpdateAlphaBitmapParameters(IQVPCAlphaBitmapParams* pParams)
{
    QV_RETURN_IF_NULL(m_pMixerBitmap);
    AlphaBitmapRecord record;
    QV_RETURN_IF_FAILED(record.ReadFrom(pParams));

    // Only the parameters are sent; the record's bitmap and device context are read but not used,
    // so this call can't replace the picture.
    const MFVideoAlphaBitmapParams params = ToMixerParams(record);
    return QV_LOG_IF_FAILED(m_pMixerBitmap->UpdateAlphaBitmapParameters(&params));
}

HRESULT CAlphaBitmapEVR::GetAlphaBitmapParameters(IQVPCAlphaBitmapParams** ppParams)
{
    QV_RETURN_IF_NULL(m_pMixerBitmap);
    QV_RETURN_IF_NULL_OUT(ppParams);
    *ppParams = nullptr;

    MFVideoAlphaBitmapParams params{};
    // The caller's pointer is already null here and stays so if the mixer fails.
    QV_RETURN_IF_FAILED(m_pMixerBitmap->GetAlphaBitmapParameters(&params));

    // The mixer's parameters include no picture, so the bitmap and device context stay null in the
    // object handed back.
    AlphaBitmapRecord record;
    record.dwFlags = ToRecordFlags(params.dwFlags, kFlags);
    record.fAlpha = params.fAlpha;
    record.dwFilterMode = params.dwFilterMode;
    record.rcSource = params.rcSrc;
    CopyNormalizedRect(params.nrcDest, record.nrcDest);
    record.clrKey = params.clrSrcKey;
    return record.CreateParams(ppParams);
}
