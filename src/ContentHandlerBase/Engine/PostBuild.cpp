// What turns the graph that a handler has built into one that the engine can drive.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "Helper/DirectShowHelper.h"
#include "Outside/FilterStatistics.h"
#include "Outside/RateControl.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/ProcessEnvironment.h"

namespace
{

HRESULT SwitchOnFilterStatistics(IBaseFilter* pFilter)
{
    CComPtr<IStatisticsSwitch> pSwitch;
    const HRESULT hr = CComPtr<IBaseFilter>(pFilter).QueryInterface(&pSwitch);
    return FAILED(hr) ? hr : pSwitch->EnableStatistics(TRUE);
}

} // namespace

HRESULT CQVPCContentHandlerDirectShowBase::PostBuildDirectShowGraph()
{
    QV_TRACE_METHOD();
    PostBuildVideo();
    SwitchOnStatistics();
    WatchClosedCaptions();
    QV_WHEN_LOGGING(LogGraph());

    // Window procedures and the event thread ask for these; they should never have to search a running graph.
    for (const IID& iid : {__uuidof(IMFGetService), __uuidof(IVMRWindowlessControl9), __uuidof(IVMRWindowlessControl),
                           __uuidof(IVMRAspectRatioControl9), __uuidof(IVMRAspectRatioControl),
                           __uuidof(IVMRFilterConfig9), __uuidof(IVMRFilterConfig), __uuidof(IVMRDeinterlaceControl9),
                           __uuidof(IVMRDeinterlaceControl), __uuidof(IAviSeeking), __uuidof(ITimeStretch)})
        m_filters.TestFilterInterface(iid);
    return S_OK;
}

void CQVPCContentHandlerDirectShowBase::SwitchOnStatistics()
{
    if (FAILED(m_filters.TestFilterInterface(__uuidof(IStatisticsTrigger))))
        return;
    std::vector<CComPtr<IBaseFilter>> filters;
    GetGraphFilters(filters);
    for (const auto& pFilter : filters)
        SwitchOnFilterStatistics(pFilter);
}

void CQVPCContentHandlerDirectShowBase::LogGraph()
{
    CComPtr<IGraphBuilder> pGraph;
    if (FAILED(GetGraph(&pGraph)))
        return;
    std::wstring description;
    DirectShowHelper::DescribeGraph(pGraph, description);
    QV_LOG_INFO(L"Graph: %s", description);
    QVRuntimeLogger::LogLoadedModules(kLogCategory, true, nullptr);
}
