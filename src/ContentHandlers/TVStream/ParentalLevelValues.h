// The parental levels of a programme as the host receives them. It does not change once it is made.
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

    // The region may be empty.
    CParentalLevelValues(std::wstring_view region, std::vector<ParentalLevel> levels)
        : m_region(region), m_levels(std::move(levels))
    {
    }

    STDMETHODIMP get_Region(BSTR* pbstrRegion) override;
    STDMETHODIMP get_ValueCount(long* plCount) override;
    STDMETHODIMP GetValue(long lIndex, BSTR* pbstrDimension, BSTR* pbstrValue) override;

private:
    const std::wstring m_region;
    const std::vector<ParentalLevel> m_levels;
};
