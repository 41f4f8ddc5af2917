// The parental levels of a programme as the host receives them. It does not change once it is handed out.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/TVControl.h"

#include <string>
#include <vector>

class CParentalLevelValues : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCTvParentalLevelValues
{
public:
    BEGIN_COM_MAP(CParentalLevelValues)
        COM_INTERFACE_ENTRY(IQVPCTvParentalLevelValues)
    END_COM_MAP()

    // Both before the object is handed out; without a region the object has none. E_INVALIDARG for a null or empty
    // text.
    HRESULT SetRegion(BSTR bstrRegion);
    // Appends a copy of the pair.
    HRESULT AddValue(BSTR bstrDimension, BSTR bstrValue);

    STDMETHODIMP get_Region(BSTR* pbstrRegion) override;
    STDMETHODIMP get_ValueCount(long* plCount) override;
    STDMETHODIMP GetValue(long lIndex, BSTR* pbstrDimension, BSTR* pbstrValue) override;

private:
    struct Value
    {
        std::wstring dimension;
        std::wstring value;
    };

    std::wstring m_region;
    std::vector<Value> m_values;
};
