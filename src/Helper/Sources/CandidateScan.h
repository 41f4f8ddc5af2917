// The walk over a candidate table that the source choice and the splitter choice share.
#pragma once

#include "Helper/Sources/FilterCandidate.h"
#include "Helper/Sources/MediaTypeText.h"

namespace DirectShowHelper
{
class CCandidateScan
{
public:
    // Tries the rows that match the media type, the most promising first, and hands out the end of the first chain that
    // works. A row that fails leaves nothing in the graph. E_FAIL when no row works.
    HRESULT Run(std::span<const FilterCandidate> table, IBaseFilter** ppFilter);

protected:
    CCandidateScan(IGraphBuilder* pGraph, const CMediaTypeText& mediaType, IFilterConfigurationCallback* pCallback)
        : m_pGraph(pGraph), m_mediaType(mediaType), m_pCallback(pCallback)
    {
    }
    ~CCandidateScan() = default;

    virtual bool IsEligible(const FilterCandidate& /*candidate*/) const { return true; }
    virtual HRESULT AddToGraph(const FilterCandidate& candidate, IBaseFilter** ppFilter) = 0;
    // Gives the filter its input: opens a source, connects a splitter.
    virtual HRESULT AttachInput(const FilterCandidate& candidate, IBaseFilter* pFilter) = 0;

    IGraphBuilder* const m_pGraph;
    const CMediaTypeText& m_mediaType;

private:
    HRESULT Try(const FilterCandidate& candidate, IBaseFilter** ppChainEnd);
    HRESULT BuildChain(const FilterCandidate& candidate, IBaseFilter* pFilter, IBaseFilter** ppChainEnd);

    IFilterConfigurationCallback* const m_pCallback;
};
} // namespace DirectShowHelper
