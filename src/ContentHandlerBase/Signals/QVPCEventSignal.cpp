#include "ContentHandlerBase/Signals/QVPCEventSignal.h"

#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

HRESULT CQVPCEventSignal::Create(IUnknown* pSender, const wchar_t* pszName, const VARIANT& vValue1,
                                 const VARIANT& vValue2, IQVCFEvent** ppEvent)
{
    QV_RETURN_IF_NULL_OUT(ppEvent);
    *ppEvent = nullptr;
    QV_RETURN_IF_FALSE(!IsEmptyString(pszName), E_INVALIDARG);
    return CreateComObjectAs<CQVPCEventSignal>(ppEvent, pSender, pszName, vValue1, vValue2);
}

CQVPCEventSignal::CQVPCEventSignal(IUnknown* pSender, const wchar_t* pszName, const VARIANT& vValue1,
                                   const VARIANT& vValue2)
    : m_bstrName(pszName), m_vValue1(vValue1), m_vValue2(vValue2), m_pSender(pSender)
{
}

HRESULT CQVPCEventSignal::FinalConstruct()
{
    return CoCreateFreeThreadedMarshaler(GetControllingUnknown(), &m_pMarshaler);
}

STDMETHODIMP CQVPCEventSignal::GetSender(IUnknown** ppSender)
{
    return m_pSender.CopyTo(ppSender);
}

STDMETHODIMP CQVPCEventSignal::GetName(BSTR* pbstrName)
{
    return m_bstrName.CopyTo(pbstrName);
}

STDMETHODIMP CQVPCEventSignal::GetValue1(VARIANT* pvValue)
{
    return m_vValue1.CopyTo(pvValue);
}

STDMETHODIMP CQVPCEventSignal::GetValue2(VARIANT* pvValue)
{
    return m_vValue2.CopyTo(pvValue);
}
