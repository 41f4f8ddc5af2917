// A dictionary of VARIANTs that is its own read-only view.
#pragma once

#include "Outside/Collections.h"
#include "Services/Service.h"

// Stays in its apartment, because a value may be an object of that apartment.
class CStringVariantDictionary : public CComObjectRootEx<CComMultiThreadModel>,
                                 public IQVCFStringVariantDictionary,
                                 public IQVCFConstStringVariantDictionary
{
public:
    BEGIN_COM_MAP(CStringVariantDictionary)
        COM_INTERFACE_ENTRY(IQVCFStringVariantDictionary)
        COM_INTERFACE_ENTRY(IQVCFConstStringVariantDictionary)
    END_COM_MAP()

    STDMETHODIMP SetValue(BSTR bstrKey, VARIANT vValue) override;
    STDMETHODIMP GetConstAccessor(IQVCFConstStringVariantDictionary** ppDictionary) override;
    QV_RESERVED_SLOT(3)
    QV_RESERVED_SLOT(4)
    QV_RESERVED_SLOT(5)

    STDMETHODIMP GetValue(BSTR bstrKey, VARIANT* pvValue) override;

private:
    std::map<std::wstring, CComVariant, std::less<>> m_values;
};
