/*
 * Moves alpha-bitmap values between a parameter object and a plain record, and maps flag bits
 * through a table given by the caller. ReadFrom and CreateParams are the two directions for the
 * values. Both flag functions run the same loop and only swap the columns.
 */
#include "Presentation/Overlay/AlphaBitmapRecord.h"

#include "Presentation/Overlay/QVPCAlphaBitmapParams.h"
#include "RuntimeLogger/Log.h"

namespace
{
// The member pointers choose the column to test and the column to emit. With rows {1, 4} and {2,
// 8}, record flags 3 give 12, and renderer flags 12 give 3.
DWORD TranslateFlags(DWORD dwFlags, std::span<const AlphaBitmapFlag> flags, DWORD AlphaBitmapFlag::*from,
                     DWORD AlphaBitmapFlag::*to)
{
    DWORD dwResult = 0;
    for (const AlphaBitmapFlag& flag : flags)
    {
        if (dwFlags & flag.*from)
            dwResult |= flag.*to;
    }
    return dwResult;
}
} // namespace

HRESULT AlphaBitmapRecord::ReadFrom(IQVPCAlphaBitmapParams* pParams)
{
    // Reading stops at the first getter that fails and leaves the record partly filled, so the
    // values count only on success.
    QV_RETURN_IF_NULL(pParams);
    QV_RETURN_IF_FAILED(pParams->get_ColorKey(&clrKey));
    QV_RETURN_IF_FAILED(pParams->get_Flags(&dwFlags));
    QV_RETURN_IF_FAILED(pParams->get_FilterMode(&dwFilterMode));
    QV_RETURN_IF_FAILED(pParams->get_Alpha(&fAlpha));
    QV_RETURN_IF_FAILED(pParams->get_HDC(&hdc));
    QV_RETURN_IF_FAILED(pParams->get_Bitmap(&pBitmap));
    QV_RETURN_IF_FAILED(pParams->get_SourceRect(&rcSource));
    QV_RETURN_IF_FAILED(pParams->get_DestRect(&nrcDest));
    return S_OK;
}

HRESULT AlphaBitmapRecord::CreateParams(IQVPCAlphaBitmapParams** ppParams) const
{
    CComPtr<CQVPCAlphaBitmapParams> pParams;
    QV_RETURN_IF_FAILED(CreateComObject(&pParams));
    pParams->put_Flags(dwFlags);
    pParams->put_HDC(hdc);
    pParams->put_Bitmap(pBitmap);
    pParams->put_Alpha(fAlpha);
    pParams->put_SourceRect(rcSource);
    pParams->put_DestRect(nrcDest);
    pParams->put_ColorKey(clrKey);
    pParams->put_FilterMode(dwFilterMode);
    // The caller gets its own reference here; the local one ends with the function.
    return pParams.QueryInterface(ppParams);
}

DWORD ToRendererFlags(DWORD dwRecordFlags, std::span<const AlphaBitmapFlag> flags)
{
    return TranslateFlags(dwRecordFlags, flags, &AlphaBitmapFlag::dwRecord, &AlphaBitmapFlag::dwRenderer);
}

DWORD ToRecordFlags(DWORD dwRendererFlags, std::span<const AlphaBitmapFlag> flags)
{
    return TranslateFlags(dwRendererFlags, flags, &AlphaBitmapFlag::dwRenderer, &AlphaBitmapFlag::dwRecord);
}
