/*
 * Tries filters from a candidate table one after another until one gives a working chain. Run
 * sorts the rows, skips those that do not fit and hands each other row to Try, which adds the
 * filter through the derived class and takes it out again when BuildChain fails. BuildChain
 * configures the filter, attaches its input and lets an optional follow-up extend the chain.
 */
#include "Helper/Sources/CandidateScan.h"

#include "Helper/HelperCommon.h"

#include <vector>

namespace DirectShowHelper
{
HRESULT CCandidateScan::Run(std::span<const FilterCandidate> table, IBaseFilter** ppFilter)
{
    // Sorting moves rows, and the table is shared and constant, so it works on a copy.
    std::vector<FilterCandidate> candidates(table.begin(), table.end());
    SortCandidatesByKnownFormats(candidates, m_mediaType.Normalized());

    for (const FilterCandidate& candidate : candidates)
    {
        if (!m_mediaType.MatchesFormatKey(candidate.formatKey) || !IsEligible(candidate))
            continue;

        if (SUCCEEDED(Try(candidate, ppFilter)))
        {
            QV_LOG_INFO(L"Using filter: %s", candidate.friendlyName);
            return S_OK;
        }
        QV_LOG_INFO(L"Failed to use filter: %s", candidate.friendlyName);
        if (!candidate.continueAfterFailure)
            break;
    }
    return E_FAIL;
}

HRESULT CCandidateScan::Try(const FilterCandidate& candidate, IBaseFilter** ppChainEnd)
{
    CComPtr<IBaseFilter> pFilter;
    RETURN_IF_FAILED(AddToGraph(candidate, &pFilter));

    const HRESULT hr = BuildChain(candidate, pFilter, ppChainEnd);
    if (FAILED(hr))
        m_pGraph->RemoveFilter(pFilter);
    return hr;
}

// An exception ends here as a result code, so Try still gets to remove the filter.
HRESULT CCandidateScan::BuildChain(const FilterCandidate& candidate, IBaseFilter* pFilter, IBaseFilter** ppChainEnd)
try
{
    if (candidate.configure)
        RETURN_IF_FAILED(candidate.configure(pFilter, m_mediaType.Normalized()));
    if (m_pCallback)
        m_pCallback->OnFilterAdded(*candidate.pClsid, pFilter);

    RETURN_IF_FAILED(AttachInput(candidate, pFilter));
    if (m_pCallback)
        m_pCallback->OnFilterConnected(*candidate.pClsid, pFilter);

    CComPtr<IBaseFilter> pChainEnd = pFilter;
    if (candidate.followUp)
    {
        CComPtr<IBaseFilter> pFollower;
        const HRESULT hr = candidate.followUp(m_pGraph, pFilter, m_mediaType.Normalized(), m_pCallback, &pFollower);
        if (SUCCEEDED(hr))
            pChainEnd = pFollower;
        else if (candidate.followUpDecides)
            return hr;
    }
    return pChainEnd.CopyTo(ppChainEnd);
}
QV_CATCH_RETURN()
} // namespace DirectShowHelper
