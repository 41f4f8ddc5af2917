// The parental levels of a programme as the host receives them. It does not change once it is handed out.
#pragma once

#include "ContentHandlers/TVStream/TvRatings.h"
#include "Platform/Com/Com.h"
#include "Public/TVControl.h"

#include <string>

class CParentalLevelValues : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCTvParentalLevelValues
{
public:
    BEGIN_COM_MAP(CParentalLevelValues)
        COM_INTERFACE_ENTRY(IQVPCTvParentalLevelValues)
    END_COM_MAP()

    explicit CParentalLevelValues(std::vector<ParentalLevel> levels) : m_levels(std::move(levels)) {}

    // Before the object is handed out; without it the object has no region. E_INVALIDARG for a null or empty name.
    HRESULT SetRegion(BSTR bstrRegion);

    STDMETHODIMP get_Region(BSTR* pbstrRegion) override;
    STDMETHODIMP get_ValueCount(long* plCount) override;
    STDMETHODIMP GetValue(long lIndex, BSTR* pbstrDimension, BSTR* pbstrValue) override;

private:
    std::wstring m_region;
    const std::vector<ParentalLevel> m_levels;
};
