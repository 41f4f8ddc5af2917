/*
 * Copies the bitmap data in and out with VariantCopy, which duplicates an array and adds a
 * reference to an interface.
 */
#include "Presentation/Overlay/QVPCBitmapMixerSetup.h"

STDMETHODIMP CQVPCBitmapMixerSetup::put_BitmapData(VARIANT varData)
{
    const ObjectLock lock(this);
    return QV_LOG_IF_FAILED(::VariantCopy(&m_varData, &varData));
}

STDMETHODIMP CQVPCBitmapMixerSetup::get_BitmapData(VARIANT* pvarData)
{
    QV_RETURN_IF_NULL_OUT(pvarData);
    const ObjectLock lock(this);
    return QV_LOG_IF_FAILED(::VariantCopy(pvarData, &m_varData));
}
