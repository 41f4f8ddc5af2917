#include "Helper/Graph/GraphDescription.h"

#include "Helper/Graph/Enumerators.h"
#include "Helper/Graph/Filters.h"
#include "Helper/Graph/Pins.h"
#include "Helper/HelperCommon.h"

#include <map>

namespace DirectShowHelper
{
namespace
{
struct NamedFilter
{
    CComPtr<IBaseFilter> pFilter;
    std::wstring name;
};

using FilterMap = std::map<IBaseFilter*, NamedFilter>;

void AppendEntry(std::wstring& section, const std::wstring& entry)
{
    section += section.empty() ? entry : L";  " + entry;
}

HRESULT CollectFilters(IFilterGraph* pGraph, FilterMap& filters)
{
    CFilterEnumerator enumerator(pGraph);
    for (CComPtr<IBaseFilter> pFilter; SUCCEEDED(enumerator.Next(&pFilter));)
    {
        CComBSTR bstrName;
        RETURN_IF_FAILED(GetFilterName(pFilter, &bstrName));
        filters.emplace(pFilter, NamedFilter{pFilter, bstrName.m_str});
    }
    return S_OK;
}

// "Filter(Pin)", or nothing when the pin does not tell its name.
std::wstring DescribePin(const NamedFilter& filter, IPin* pPin)
{
    CComBSTR bstrName;
    return SUCCEEDED(GetPinName(pPin, &bstrName)) ? filter.name + L'(' + bstrName.m_str + L')' : std::wstring();
}

std::wstring DescribePartner(const FilterMap& filters, IPin* pPin)
{
    CComPtr<IPin> pPartner;
    CComPtr<IBaseFilter> pFilter;
    if (FAILED(GetConnectedPin(pPin, &pPartner)) || FAILED(GetPinFilter(pPartner, &pFilter)))
        return {};

    const auto found = filters.find(pFilter);
    return DescribePin(found != filters.end() ? found->second : NamedFilter{}, pPartner);
}

void AppendConnections(const FilterMap& filters, const NamedFilter& filter, std::wstring& section)
{
    CPinEnumerator pins(filter.pFilter);
    for (CComPtr<IPin> pPin; SUCCEEDED(pins.NextInDirection(PINDIR_OUTPUT, &pPin));)
    {
        const std::wstring from = DescribePin(filter, pPin);
        const std::wstring to = DescribePartner(filters, pPin);
        if (!from.empty() && !to.empty())
            AppendEntry(section, from + L" --> " + to);
    }
}

void AppendUnconnectedPins(const NamedFilter& filter, std::wstring& section)
{
    CPinEnumerator pins(filter.pFilter);
    for (CComPtr<IPin> pPin; SUCCEEDED(pins.NextUnconnected(&pPin));)
    {
        PIN_DIRECTION direction{};
        const std::wstring text = DescribePin(filter, pPin);
        if (SUCCEEDED(pPin->QueryDirection(&direction)) && !text.empty())
            AppendEntry(section, text + (direction == PINDIR_INPUT ? L" <input>" : L" <output>"));
    }
}
} // namespace

HRESULT DescribeGraph(IFilterGraph* pGraph, std::wstring& strDescription)
try
{
    if (!pGraph)
        return E_POINTER;

    FilterMap filters;
    const HRESULT hr = CollectFilters(pGraph, filters);

    std::wstring names;
    std::wstring connections;
    std::wstring unconnectedPins;
    for (const auto& [key, filter] : filters)
    {
        AppendEntry(names, filter.name);
        if (FAILED(hr))
            continue;
        AppendConnections(filters, filter, connections);
        AppendUnconnectedPins(filter, unconnectedPins);
    }

    strDescription += L"Filters ( " + names + L" ) - Connections ( " + connections + L" ) - Unconnected Pins ( " +
                      unconnectedPins + L" )";
    return hr;
}
QV_CATCH_RETURN()
} // namespace DirectShowHelper
