/*
 * Builds the playback graph of a timeline: the editing engine's source filter is added, configured
 * and given the timeline, then its audio and video pins are rendered. The timeline is the object
 * the media source holds or, without one, is read from a project file. A refused deinterlacing,
 * engine mode, quality or error setting does not stop the build. A missing filter, a refused
 * timeline or two outputs that both fail to render do.
 */
#include "ContentHandlers/Timeline/QVPCTimelineContentHandler.h"

#include "ContentHandlerBase/OutputInterfaces.h"
#include "ContentHandlerBase/Selection/Results.h"
#include "ContentHandlers/Timeline/TimelineSource.h"
#include "Helper/DirectShowHelper.h"
#include "RuntimeLogger/Log.h"

// A timeline also plays when the filter refuses one of these settings.
namespace
{
HRESULT SetDeinterlaceMethod(const CComPtr<IBaseFilter>& pFilter)
{
    CComPtr<IEditingEngineFilterSettings> pSettings;
    QV_RETURN_IF_FAILED(pFilter.QueryInterface(&pSettings));
    return QV_LOG_IF_FAILED(pSettings->put_DeinterlaceMethod(EditingEngine_InterpolatingDeinterlace));
}

HRESULT SetEngineMode(const CComPtr<IBaseFilter>& pFilter)
{
    CComPtr<IEditingEngineModeEx> pMode;
    QV_RETURN_IF_FAILED(pFilter.QueryInterface(&pMode));
    return QV_LOG_IF_FAILED(pMode->put_EngineMode(EditingEngine_SlideShowMode));
}

HRESULT SetAutoQualityMode(const CComPtr<IPin>& pVideoPin)
{
    QV_LOG_INFO(L"Setting AutoQualityMode to 'both'");
    CComPtr<IEditingEngineVideoPin> pEnginePin;
    QV_RETURN_IF_FAILED(pVideoPin.QueryInterface(&pEnginePin));
    return QV_LOG_IF_FAILED(pEnginePin->put_AutoQualityMode(EditingEngine_AutoQualityBoth));
}
} // namespace

// The callbacks stay registered while the base class cleans up, so an engine report that comes in
// meanwhile still finds them.
void CQVPCTimelineContentHandler::FinalRelease()
{
    CQVPCContentHandlerDirectShowBase::FinalRelease();
    m_CallbackRegistry.UnregisterAllCallbacks();
}

STDMETHODIMP CQVPCTimelineContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_PASS_FAILURE(CQVPCContentHandlerDirectShowBase::InitializeContentHandler(pSource, pTarget));

    if (m_bIsMediaTarget3D)
        ReplaceWindowBySurfaceInterfaces(*this);
    // Callbacks can be registered through the setup or the runtime registry interface; both lead
    // to the same two methods and the same registry.
    for (const IID& iid : {IID_IQVPCSetupEventQueue, IID_IQVPCSetupVisualizer, IID_IQVPCSetupCallbackRegistry,
                           IID_IQVPCSetupEditingEngineErrorHandling})
        AddSetupInterface(iid);
    for (const IID& iid : {IID_IQVPCRTPlayback, IID_IQVPCRTSeeking, IID_IQVPCRTPlaybackSpeed,
                           IID_IQVPCRTPerformanceData, IID_IQVPCRTTimelineControl, IID_IQVPCRTCallbackRegistry})
        AddRuntimeControlInterface(iid);
    return S_OK;
}
// No C++ exception may cross a COM method, so the function-level try turns it into a result code.
QV_CATCH_RETURN()

HRESULT CQVPCTimelineContentHandler::BuildDirectShowGraph(IGraphBuilder* pGraph)
{
    QV_RETURN_IF_NULL(pGraph);
    QV_RETURN_IF_NULL(m_pMediaSource);

    // An object in the source wins over a project file. If the file cannot be read either, the
    // build ends before a filter is in the graph.
    CComPtr<IEditingEngineTimeline> pTimeline = GetTimelineObject(m_pMediaSource);
    if (!pTimeline)
        QV_PASS_FAILURE(ReadTimelineProject(m_pMediaSource, &pTimeline));

    CComPtr<IBaseFilter> pFilter;
    QV_RETURN_IF_FAILED(
        DirectShowHelper::AddFilterByCLSID(pGraph, CLSID_EditEngineSource, L"Edit Engine Source", &pFilter));
    SetDeinterlaceMethod(pFilter);
    // Done before put_Timeline, so the handler is already known to the filter if errors are
    // reported while it takes the timeline over.
    SetUpErrorHandling(pFilter);

    CComPtr<IEditingEngineFilter> pEngineFilter;
    QV_RETURN_IF_FAILED(pFilter.QueryInterface(&pEngineFilter));
    SetEngineMode(pFilter);
    const HRESULT hrTimeline = pEngineFilter->put_Timeline(pTimeline); // Its success code is the build's.
    QV_RETURN_IF_FAILED_AS("call", "pEngineFilter->put_Timeline(pTimeline)", hrTimeline);

    // Two separate statements, because a single || expression would skip the video once the audio
    // had rendered.
    const bool bAudioRendered = SUCCEEDED(RenderAudioOutput(pGraph, pFilter));
    const bool bVideoRendered = SUCCEEDED(RenderVideoOutput(pGraph, pFilter));
    // Sound alone or picture alone is enough to play.
    QV_RETURN_IF_FALSE(bAudioRendered || bVideoRendered, E_FAIL);
    // If put_Timeline answers S_FALSE, the caller gets S_FALSE and not a plain S_OK.
    return hrTimeline;
}

HRESULT CQVPCTimelineContentHandler::PostBuildDirectShowGraph()
{
    QV_TRACE_METHOD();
    return CQVPCContentHandlerDirectShowBase::PostBuildDirectShowGraph();
}

// From here on the filter holds the handler, until Shutdown takes the graph apart.
HRESULT CQVPCTimelineContentHandler::SetUpErrorHandling(const CComPtr<IBaseFilter>& pFilter)
{
    CComPtr<IEditingEngineFilterSettings> pSettings;
    QV_RETURN_IF_FAILED(pFilter.QueryInterface(&pSettings));
    // If the filter does not accept the handler, it is not told the error handling method either.
    QV_RETURN_IF_FAILED(pSettings->put_ErrorEventHandler(this));

    // The filter gets one of two modes, as the method stands at this moment. ContinueSkip maps to
    // skipping; ContinueFillBlack and Break both map to keeping broken content. The stop that
    // Break asks for is made in OnEditingEngineErrorOrEvent.
    const bool bSkip = CopyErrorHandlingMethod() == QVPC::EEErrorHandlingMethod::ContinueSkip;
    const LONG lMethod = bSkip ? EditingEngine_SkipBrokenContent : EditingEngine_KeepBrokenContent;
    return QV_LOG_IF_FAILED(pSettings->put_StreamErrorHandlingMethod(lMethod));
}

HRESULT CQVPCTimelineContentHandler::RenderAudioOutput(IGraphBuilder* pGraph, IBaseFilter* pFilter)
{
    CComPtr<IPin> pAudioPin;
    QV_PASS_FAILURE(DirectShowHelper::FindFirstUnconnectedAudioPin(pFilter, PINDIR_OUTPUT, &pAudioPin));
    return QV_LOG_IF_FAILED(RenderAudio(pGraph, pAudioPin, 0));
}

HRESULT CQVPCTimelineContentHandler::RenderVideoOutput(IGraphBuilder* pGraph, IBaseFilter* pFilter)
{
    CComPtr<IPin> pVideoPin;
    QV_PASS_FAILURE(DirectShowHelper::FindFirstUnconnectedVideoPin(pFilter, PINDIR_OUTPUT, &pVideoPin));
    // Set while the pin is still unconnected; the result is dropped, so a refusal does not keep
    // the video from being rendered.
    SetAutoQualityMode(pVideoPin);
    return QV_LOG_IF_FAILED(RenderVideo(pGraph, pVideoPin, nullptr, 0, nullptr));
}
