/*
 * Hands out the held bitmap under the lock, with a reference for the caller.
 */
#include "Presentation/Overlay/QVPCAlphaBitmapParams.h"

STDMETHODIMP CQVPCAlphaBitmapParams::get_Bitmap(IUnknown** ppBitmap)
{
    QV_RETURN_IF_NULL_OUT(ppBitmap);
    const ObjectLock lock(this);
    return m_pBitmap.CopyTo(ppBitmap);
}
