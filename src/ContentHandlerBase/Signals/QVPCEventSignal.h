// One signal as the host receives it: a name, two values and the sender. Usable from any apartment without a proxy.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/Events.h"

class CQVPCEventSignal : public IQVCFNamedEvent, public IQVPCNamedEvent, public CComObjectRootEx<CComMultiThreadModel>
{
public:
    BEGIN_COM_MAP(CQVPCEventSignal)
        COM_INTERFACE_ENTRY(IQVCFNamedEvent)
        COM_INTERFACE_ENTRY(IQVPCNamedEvent)
        COM_INTERFACE_ENTRY(IQVCFEvent)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pMarshaler)
    END_COM_MAP()

    // The sender may be null; the name must not be empty.
    static HRESULT Create(IUnknown* pSender, const wchar_t* pszName, const VARIANT& vValue1, const VARIANT& vValue2,
                          IQVCFEvent** ppEvent);

    CQVPCEventSignal(IUnknown* pSender, const wchar_t* pszName, const VARIANT& vValue1, const VARIANT& vValue2);
    HRESULT FinalConstruct();

    STDMETHODIMP GetSender(IUnknown** ppSender) override;
    STDMETHODIMP GetName(BSTR* pbstrName) override;
    STDMETHODIMP GetValue1(VARIANT* pvValue) override;
    STDMETHODIMP GetValue2(VARIANT* pvValue) override;

private:
    const CComBSTR m_bstrName;
    const CComVariant m_vValue1;
    const CComVariant m_vValue2;
    const CComPtr<IUnknown> m_pSender;
    CComPtr<IUnknown> m_pMarshaler;
};
