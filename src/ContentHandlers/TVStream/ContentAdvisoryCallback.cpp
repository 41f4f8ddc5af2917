#include "ContentHandlers/TVStream/ContentAdvisoryCallback.h"

#include "RuntimeLogger/Log.h"

namespace
{
HRESULT ReadAdvisory(IContentAdvisory* pContentAdvisory, CTvRatings& ratings)
{
    long lCount = 0;
    QV_RETURN_IF_FAILED(pContentAdvisory->get_ValueCount(&lCount));
    for (long l = 0; l < lCount; ++l)
    {
        CComPtr<IContentAdvisoryValue> pContentAdvisoryValue;
        long lDimension = 0;
        long lValue = 0;
        QV_RETURN_IF_FAILED(pContentAdvisory->get_Value(l, &pContentAdvisoryValue));
        QV_RETURN_IF_FAILED(pContentAdvisoryValue->get_DimensionIndex(&lDimension));
        QV_RETURN_IF_FAILED(pContentAdvisoryValue->get_RatingValue(&lValue));
        ratings.Set(lDimension, lValue);
    }
    return S_OK;
}
} // namespace

void CContentAdvisoryCallback::Detach()
{
    const ObjectLock lock(this);
    m_pContentHandler = nullptr;
}

CTvRatings CContentAdvisoryCallback::GetRatings()
{
    const ObjectLock lock(this);
    CTvRatings ratings;
    if (m_pContentAdvisory)
        ReadAdvisory(m_pContentAdvisory, ratings); // What could be read stands.
    ratings.AddCaptionAdvisory(m_lCaptionType, m_lCaptionFlags);
    return ratings;
}

STDMETHODIMP CContentAdvisoryCallback::ValueChanged(IContentAdvisory* pAdvisory)
{
    const ObjectLock lock(this);
    QV_RETURN_IF_NULL(pAdvisory);
    QV_RETURN_IF_NULL(m_pContentHandler);
    m_pContentAdvisory = pAdvisory;
    m_pContentHandler->FireSimpleSignal(QVPC::Signal::ParentalLevelUpdate);
    return S_OK;
}

STDMETHODIMP CContentAdvisoryCallback::OnContentAdvisoryUpdate(long lType, long lFlags)
{
    const ObjectLock lock(this);
    QV_RETURN_IF_NULL(m_pContentHandler);
    m_lCaptionType = lType;
    m_lCaptionFlags = lFlags;
    m_pContentHandler->FireSimpleSignal(QVPC::Signal::ParentalLevelUpdate);
    return S_OK;
}
