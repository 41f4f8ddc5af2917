// Plays a timeline through the source filter of the outside editing engine, which decodes and composes it. The host can
// replace the timeline's groups while it plays, and hears of the editing engine's errors through its callbacks.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "ContentHandlerBase/QVPCCallbackRegistry.h"
#include "Outside/EditingEngine.h"
#include "Public/Ids/EditingEngineReports.h"
#include "Public/TimelineControl.h"

class CQVPCTimelineContentHandler : public CQVPCContentHandlerDirectShowBase,
                                    public IQVPCRTTimelineControl,
                                    public IQVPCRTCallbackRegistry,
                                    public IQVPCSetupCallbackRegistry,
                                    public IQVPCSetupEditingEngineErrorHandling,
                                    public IKyEditingEngineErrorEventHandler
{
public:
    BEGIN_COM_MAP(CQVPCTimelineContentHandler)
        COM_INTERFACE_ENTRY(IQVPCRTTimelineControl)
        COM_INTERFACE_ENTRY(IQVPCRTCallbackRegistry)
        COM_INTERFACE_ENTRY(IQVPCSetupCallbackRegistry)
        COM_INTERFACE_ENTRY(IQVPCSetupEditingEngineErrorHandling)
        COM_INTERFACE_ENTRY(IKyEditingEngineErrorEventHandler)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCContentHandlerDirectShowBase)
    END_COM_MAP()

    void FinalRelease();

    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;

    // IQVPCRTFrameStep
    // A step that the graph cannot make is an answer, not a failure.
    STDMETHODIMP FrameStepCanGoBackward(VARIANT_BOOL* pbCanStep) override
    {
        const HRESULT hr = CanStepBackwardBySeeking(pbCanStep);
        return FAILED(hr) ? hr : S_OK;
    }
    STDMETHODIMP FrameStepGoBackward() override { return StepBackwardBySeeking(false); }

    // IQVPCRTTimelineControl (TimelineUpdate.cpp, TimelineReports.cpp)
    STDMETHODIMP UpdateTimeline(VARIANT varTimeLine) override;
    STDMETHODIMP get_ErrorHandlingMethod(QVPC_EE_ERROR_HANDLING_METHOD* peMethod) override;
    STDMETHODIMP put_ErrorHandlingMethod(QVPC_EE_ERROR_HANDLING_METHOD eMethod) override;
    STDMETHODIMP get_ReportErrorsOnly(long* plErrorsOnly) override;
    STDMETHODIMP put_ReportErrorsOnly(long lErrorsOnly) override;

    // IQVPCRTCallbackRegistry, IQVPCSetupCallbackRegistry (TimelineReports.cpp)
    STDMETHODIMP RegisterCallback(VARIANT varCallback, long* plRegisterId) override;
    STDMETHODIMP UnregisterCallback(long lRegisterId) override;

    // IQVPCSetupEditingEngineErrorHandling (TimelineReports.cpp)
    STDMETHODIMP SetErrorHandlingMethod(BSTR bstrMethod) override;
    STDMETHODIMP GetErrorHandlingMethod(BSTR* pbstrMethod) override;
    STDMETHODIMP SetReportErrorsOnly(VARIANT_BOOL bErrorsOnly) override;
    STDMETHODIMP GetReportErrorsOnly(VARIANT_BOOL* pbErrorsOnly) override;

    // IKyEditingEngineErrorEventHandler, on the editing engine's threads (TimelineReports.cpp)
    STDMETHODIMP OnFileStreamError(BSTR bstrFileName, LONG nStreamID, LONG eEvent, BSTR bstrDescription) override;
    STDMETHODIMP OnContentError(GUID guidContent, LONG eEvent, BSTR bstrDescription) override;

private:
    bool HasVideo() override { return true; }
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraph) override;
    HRESULT PostBuildDirectShowGraph() override;

    HRESULT SetUpErrorHandling(const CComPtr<IBaseFilter>& pFilter);
    HRESULT RenderAudioOutput(IGraphBuilder* pGraph, IBaseFilter* pFilter);
    HRESULT RenderVideoOutput(IGraphBuilder* pGraph, IBaseFilter* pFilter);
    HRESULT FindEditingEngineFilter(IBaseFilter** ppFilter);

    CComBSTR CopyErrorHandlingMethod();
    bool ReportsErrorsOnly();
    HRESULT OnEditingEngineErrorOrEvent(BSTR bstrFileName, const GUID& guidContent, LONG nStreamID, LONG eEvent,
                                        BSTR bstrDescription);

    CQVPCCallbackRegistry m_CallbackRegistry;

    std::mutex m_csErrorHandling; // Guards the two members below. No callback runs under it.
    CComBSTR m_bstrErrorHandlingMethod = QVPC::EEErrorHandlingMethod::ContinueFillBlack;
    bool m_bReportErrorsOnly = false;
};
