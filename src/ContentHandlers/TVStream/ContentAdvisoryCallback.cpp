#include "ContentHandlers/TVStream/ContentAdvisoryCallback.h"

#include "RuntimeLogger/Log.h"

void CContentAdvisoryCallback::Detach()
{
    const ObjectLock lock(this);
    m_pContentHandler = nullptr;
}

HRESULT CContentAdvisoryCallback::GetContentAdvisory(IContentAdvisory** ppContentAdvisory)
{
    const ObjectLock lock(this);
    QV_RETURN_IF_NULL_OUT(ppContentAdvisory);
    return m_pContentAdvisory.CopyTo(ppContentAdvisory);
}

HRESULT CContentAdvisoryCallback::GetType(long* plType)
{
    const ObjectLock lock(this);
    QV_RETURN_IF_NULL_OUT(plType);
    *plType = m_lCaptionType;
    return S_OK;
}

HRESULT CContentAdvisoryCallback::GetFlags(long* plFlags)
{
    const ObjectLock lock(this);
    QV_RETURN_IF_NULL_OUT(plFlags);
    *plFlags = m_lCaptionFlags;
    return S_OK;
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
