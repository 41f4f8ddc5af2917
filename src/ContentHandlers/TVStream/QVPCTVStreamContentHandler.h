// Plays live TV. The host hands over a channel stream of the TV server, which the transport-stream source reads into
// the demultiplexer. Positions count from the oldest point of the server's time-shift buffer, and every speed but the
// normal one is trick play of the server.
//
// Lock order: m_setupLock, m_steppingLock, m_referencesLock. The graph is stopped under the first two, so nothing that
// a streaming thread calls takes them.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "ContentHandlers/TVStream/ContentAdvisoryCallback.h"
#include "ContentHandlers/TVStream/ServerEventRelay.h"
#include "ContentHandlers/TVStream/TeletextControl.h"
#include "Public/TVControl.h"

class CQVPCTVStreamContentHandler : public CQVPCContentHandlerDirectShowBase,
                                    public IQVPCRTTvChannelStream,
                                    public IQVPCRTTvParentalLevel,
                                    public CTeletextControl
{
public:
    BEGIN_COM_MAP(CQVPCTVStreamContentHandler)
        COM_INTERFACE_ENTRY(IQVPCRTTvChannelStream)
        COM_INTERFACE_ENTRY(IQVPCRTTvParentalLevel)
        COM_INTERFACE_ENTRY(IQVPCRTTeletextControl)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCContentHandlerDirectShowBase)
    END_COM_MAP()

    CQVPCTVStreamContentHandler() : CTeletextControl(m_filters) {}
    void FinalRelease();

    // IQVPCAdvancedContentHandler
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    STDMETHODIMP Shutdown() override;

    // IQVPCRTTvParentalLevel
    STDMETHODIMP GetTvParentalLevelValues(IQVPCTvParentalLevelValues** ppParentalLevelValues) override;

    // IQVPCRTTvChannelStream (TvChannel.cpp)
    STDMETHODIMP GetCurrentChannelStream(IQVTVChannelStream** ppChannelStream) override;
    STDMETHODIMP SetCurrentChannelStream(IQVTVChannelStream* pChannelStream) override;

    // IQVPCRTPlayback, IQVPCRTFrameStep (TvTransport.cpp)
    STDMETHODIMP Play() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP FrameStepCanGoForward(VARIANT_BOOL* pbCan) override;
    STDMETHODIMP FrameStepGoForward() override;
    STDMETHODIMP FrameStepCanGoBackward(VARIANT_BOOL* pbCan) override;
    STDMETHODIMP FrameStepGoBackward() override;

    // IQVPCRTSeeking (TvTimeShift.cpp)
    STDMETHODIMP GetSeekRange(LONGLONG* pllMinimum, LONGLONG* pllMaximum) override;
    STDMETHODIMP CanSeek(VARIANT_BOOL* pbCanSeek) override;
    STDMETHODIMP Seek(LONGLONG llPosition, LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetDuration(LONGLONG* pllDuration) override;

    // IQVPCRTPlaybackSpeed (TvSpeed.cpp)
    STDMETHODIMP GetCurrentPlaybackSpeed(double* pdblSpeed) override;
    STDMETHODIMP CanSetPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet) override;
    STDMETHODIMP SetPlaybackSpeed(double dblSpeed) override;
    STDMETHODIMP GetNearestPossiblePlaybackSpeed(double dblSpeed, double* pdblNearest) override;
    STDMETHODIMP CanSetSmoothPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet) override;
    STDMETHODIMP GetNearestPossibleSmoothPlaybackSpeed(double dblSpeed, double* pdblNearest) override;
    STDMETHODIMP CanFastForward(VARIANT_BOOL* pbCan) override;
    STDMETHODIMP CanFastBackward(VARIANT_BOOL* pbCan) override;
    STDMETHODIMP GetPlaybackSpeedRanges(double* pdblBackwardMin, double* pdblBackwardMax, double* pdblForwardMin,
                                        double* pdblForwardMax) override;
    STDMETHODIMP GetSmoothPlaybackSpeedRanges(double* pdblBackwardMin, double* pdblBackwardMax, double* pdblForwardMin,
                                              double* pdblForwardMax) override;

protected:
    bool HasVideo() override { return true; }
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraphBuilder) override;
    HRESULT HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2) override;
    virtual HRESULT DecodeAndRenderTeletext(IGraphBuilder* pGraphBuilder, IPin* pTeletextPin, IBaseFilter* pRenderer);

private:
    template <class T>
    QVRuntimeLogger::LoggedMember<T> LoggedTvMember(T value, const wchar_t* pszName) const
    {
        return {value, pszName, QVRuntimeLogger::Severity::Trace, LogCategory::Main, this,
                L"CQVPCTVStreamContentHandler"};
    }

    void DeclareInterfaces();
    HRESULT CreateElementSelections();
    CComPtr<IQVTVChannelStream> CurrentChannelStream();
    CComPtr<CContentAdvisoryCallback> CurrentAdvisoryCallback();
    // The former one, which it gives, calls the handler no more.
    CComPtr<CContentAdvisoryCallback> ReplaceAdvisoryCallback(CContentAdvisoryCallback* pCallback);
    HRESULT StopWatchingCaptionAdvisories(CContentAdvisoryCallback* pContentAdvisoryCallback);

    // TvGraph.cpp
    HRESULT AddSourceAndDemultiplexer(IGraphBuilder* pGraphBuilder, IBaseFilter** ppDemultiplexer);
    HRESULT WatchCaptionAdvisories(IGraphBuilder* pGraphBuilder);
    void TryToRenderTeletext(IGraphBuilder* pGraphBuilder, IBaseFilter* pDemultiplexer, IBaseFilter* pRenderer);

    // TvChannel.cpp
    void OnPidsChanged();
    HRESULT ResetCCServices();
    HRESULT ResetTeletextServices();
    HRESULT RestartGraph();
    HRESULT UpdatePids();

    bool CanTrickPlay();
    HRESULT AnswerWhetherTrickPlays(VARIANT_BOOL* pbCan);
    HRESULT SeekInTimeShiftBuffer(LONGLONG llPosition, LONGLONG* pllCurrentPosition);
    HRESULT StepAtSpeed(double dblSteppingSpeed);
    void EndFrameStepping();

    CServerEventRelay m_serverEvents{*this};

    std::mutex m_referencesLock; // Held only to copy or replace the next two.
    CComPtr<IQVTVChannelStream> m_pTVChannelStream;
    CComPtr<CContentAdvisoryCallback> m_pContentAdvisoryCallback;

    CComPtr<IUnknown> m_pEventSubscription; // Guarded by m_setupLock.
    // Belongs to the event thread: the demultiplexer has yet to get the new PIDs.
    QVRuntimeLogger::LoggedMember<bool> m_bPidsChanged = LoggedTvMember(false, L"m_bPidsChanged");

    // From a frame step until the next Play the source runs at a stepping speed, and the host's speed waits here.
    std::recursive_mutex m_steppingLock;
    QVRuntimeLogger::LoggedMember<bool> m_bSteppingActive = LoggedTvMember(false, L"m_bSteppingActive");
    QVRuntimeLogger::LoggedMember<double> m_dblSpeedBeforeStepping =
        LoggedTvMember(kNormalSpeed, L"m_dblSpeedBeforeStepping");
};
