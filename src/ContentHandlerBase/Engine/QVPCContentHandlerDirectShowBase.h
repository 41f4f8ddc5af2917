// The DirectShow playback engine. A content handler derives from it, fills the graph in BuildDirectShowGraph and
// declares the interfaces it hands out; the engine runs the graph and answers the host's runtime control.
//
// Threads:
//   host threads     call the interfaces directly;
//   graph thread     creates and builds the graph, then serves it and the polling window with a message loop;
//   event thread     HandleDirectShowEvent, volume ramps, time events, the check of the video size;
//   message thread   HandleAsyncWindowMessage; it and the polling window exist only without surface output.
//
// Locks, outermost first: m_lifecycleLock, m_transportLock, m_setupLock, the child window's own lock, the filters'
// locks, then the locks inside the members (graph, interface cache, m_stateLock, time events, volume ramp, message
// queue, signals, the video layout's orders), under which nothing else is taken; docs/architecture.md lists them all.
// The renderer is told where the picture goes, and asked the video's size, without m_setupLock; what still reaches it
// under that lock (settings pushed into the renderer and its mixer, Stop's repaint, live TV's restart) is listed there.
// No thread is waited for under m_setupLock, so a handler must not hold it when it calls EndSetup, Shutdown or Stop. A
// call that uses the graph without m_setupLock holds a CGraphUse, which the teardown waits for, under m_lifecycleLock
// alone, before it removes filters; it waits for the event thread the same way, once it has stopped the graph.
#pragma once

#include "ContentHandlerBase/Engine/EngineGraph.h"
#include "ContentHandlerBase/Engine/GraphCreationThread.h"
#include "ContentHandlerBase/Engine/MediaEventThread.h"
#include "ContentHandlerBase/Engine/SpeedRules.h"
#include "ContentHandlerBase/Engine/TimeEventTable.h"
#include "ContentHandlerBase/Engine/Video/EngineVideo.h"
#include "ContentHandlerBase/Engine/VolumeRamp.h"
#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "ContentHandlerBase/HandlerLink.h"
#include "ContentHandlerBase/QVPCContentHandlerBase.h"
#include "ContentHandlerBase/WorkQueueThread.h"
#include "Foundation/Threads/QVFCallQueue.h"
#include "Public/Diagnostics.h"
#include "Public/Playback.h"
#include "Public/TimeEvents.h"

#include <vector>

class CQVPCElementSelectionProvider;

// The flags of DecodeAndRenderAudio and RenderAudio.
enum DecodeAudioFlags : DWORD
{
    DecodeAudio_AddAudioSampleGrabber = 0x1,
    DecodeAudio_UseDefaultAudioRenderer = 0x2,
    DecodeAudio_AddNullRendererIfMissingDrivers = 0x4,
    DecodeAudio_AllowQuickTimeAudioDecoder = 0x8,
    DecodeAudio_ForceZoltDecoderOnly = 0x10,
};

// The engine's own window messages.
enum EngineMessage : UINT
{
    EngineMessage_DrainGraphEvents = WM_USER + 102,
    EngineMessage_RunQueuedCalls = WM_USER + 103,
    EngineMessage_AbortPlayback = WM_USER + 104, // For PostAsyncWindowMessage: user-abort error, stop, complete.
};

class CQVPCContentHandlerDirectShowBase : public CQVPCContentHandlerBase,
                                          public CEngineVideo,
                                          public IQVPCRTPlayback,
                                          public IQVPCRTSeeking,
                                          public IQVPCRTPlaybackSpeed,
                                          public IQVPCRTFrameStep,
                                          public IQVPCRTPerformanceData,
                                          public IQVPCRTDebugInfo,
                                          public IQVPCRTTimeEventNotify,
                                          public IQVPCRTVolumeRamping
{
public:
    BEGIN_COM_MAP(CQVPCContentHandlerDirectShowBase)
        COM_INTERFACE_ENTRY(IQVPCRTPlayback)
        COM_INTERFACE_ENTRY(IQVPCRTSeeking)
        COM_INTERFACE_ENTRY(IQVPCRTPlaybackSpeed)
        COM_INTERFACE_ENTRY(IQVPCRTFrameStep)
        COM_INTERFACE_ENTRY(IQVPCRTPerformanceData)
        COM_INTERFACE_ENTRY(IQVPCRTDebugInfo)
        COM_INTERFACE_ENTRY(IQVPCRTTimeEventNotify)
        COM_INTERFACE_ENTRY(IQVPCRTVolumeRamping)
        COM_INTERFACE_ENTRY(IQVPCRTVideoWindow)
        COM_INTERFACE_ENTRY(IQVPCRTVideoWindow2)
        COM_INTERFACE_ENTRY(IQVPCRTVideoCapture)
        COM_INTERFACE_ENTRY(IQVPCSetup3DRendering)
        COM_INTERFACE_ENTRY(IQVPCRTDisplayControl)
        COM_INTERFACE_ENTRY(IQVPCSetupD3D9SurfaceRenderingCallback)
        COM_INTERFACE_ENTRY(IQVPCVideoRendererMixerBitmap)
        COM_INTERFACE_ENTRY(IQVPCRTRenderingModeControl)
        COM_INTERFACE_ENTRY(IQVPCBitmapMixer)
        COM_INTERFACE_ENTRY(IQVPCRT3DRenderingReferenceWindow)
        COM_INTERFACE_ENTRY(IQVPCRTD3D9SurfaceRendering)
        COM_INTERFACE_ENTRY(IQVPCRTVideoRotation)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCContentHandlerBase)
    END_COM_MAP()

    CQVPCContentHandlerDirectShowBase();
    ~CQVPCContentHandlerDirectShowBase() override;
    // Shuts the handler down. A handler with a FinalRelease of its own calls this one from it.
    void FinalRelease();
    // The video's check, left out while the graph stops. The caller does not hold the setup lock, which this takes only
    // to see whether a stop is under way.
    HRESULT CheckVideoSizeChanged();

    // IQVPCAdvancedContentHandler (Lifecycle.cpp)
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    STDMETHODIMP EndSetup() override;
    STDMETHODIMP UpdateSettings(IQVPCSettingsAccessorRegistry* pSARegistry) override;
    STDMETHODIMP Shutdown() override;

    // IQVPCRTPlayback (Transport.cpp)
    STDMETHODIMP CanPlay(VARIANT_BOOL* pbCanPlay) override;
    STDMETHODIMP Play() override;
    STDMETHODIMP IsPlaying(VARIANT_BOOL* pbPlaying) override;
    STDMETHODIMP CanPause(VARIANT_BOOL* pbCanPause) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP IsPaused(VARIANT_BOOL* pbPaused) override;
    STDMETHODIMP CanStop(VARIANT_BOOL* pbCanStop) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP IsStopped(VARIANT_BOOL* pbStopped) override;
    STDMETHODIMP EnableVideoEffect(VARIANT_BOOL bEnable) override;
    STDMETHODIMP IsVideoEffectEnabled(VARIANT_BOOL* pbEnabled) override;

    // IQVPCRTSeeking (Seeking.cpp)
    STDMETHODIMP GetSeekRange(LONGLONG* pllMinimum, LONGLONG* pllMaximum) override;
    STDMETHODIMP GetSeekRange2(LONGLONG* pllMinimum, LONGLONG* pllMaximum) override;
    STDMETHODIMP CanSeek(VARIANT_BOOL* pbCanSeek) override;
    STDMETHODIMP Seek(LONGLONG llPosition, LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetDuration(LONGLONG* pllDuration) override;

    // IQVPCRTPlaybackSpeed (PlaybackSpeed.cpp)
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

    // IQVPCRTFrameStep (FrameStep.cpp)
    STDMETHODIMP FrameStepCanGoForward(VARIANT_BOOL* pbCan) override;
    STDMETHODIMP FrameStepGoForward() override;
    STDMETHODIMP FrameStepCanGoBackward(VARIANT_BOOL* pbCan) override;
    STDMETHODIMP FrameStepGoBackward() override;

    // IQVPCRTInformation, IQVPCRTPerformanceData, and creators for the codec information (GraphInformation.cpp)
    STDMETHODIMP GetFilterNames(IQVCFConstStringList** ppFilterNames) override;
    STDMETHODIMP GetPerformanceData(BSTR bstrId, VARIANT* pvValue) override;
    HRESULT CreateAudioCodecInfoInterface(IUnknown** ppInterface);
    HRESULT CreateVideoCodecInfoInterface(IUnknown** ppInterface);

    // IQVPCRTDebugInfo (DebugInfo.cpp)
    STDMETHODIMP GetDebugInfoCount(LONG* plCount) override;
    STDMETHODIMP GetDebugInfoId(LONG lIndex, BSTR* pbstrInfoId) override;
    STDMETHODIMP GetDebugInfoSingle(BSTR bstrInfoId, VARIANT* pvValue) override;
    STDMETHODIMP GetDebugInfoMultiple(IQVCFConstStringList* pInfoIds,
                                      IQVCFConstStringVariantDictionary** ppDictionary) override;

    // IQVPCRTTimeEventNotify (TimeEvents.cpp)
    STDMETHODIMP SubscribeForTimeEventNotification(LONGLONG llTimeStamp, BSTR bstrEventName, LONG lFlags,
                                                   VARIANT* pvUserData, IQVPCSubscription** ppSubscription) override;

    // IQVPCRTVolumeRamping (Volume.cpp)
    STDMETHODIMP GetCurrentRampVolume(double* pdblRampVolume) override;
    STDMETHODIMP SetCurrentRampVolume(double dblRampVolume) override;
    STDMETHODIMP RampToVolume(double dblTargetRampVolume, LONGLONG llRampDuration) override;

    // The graph and its filters. All answer E_POINTER while there is no graph.
    // For the CGraphUse of a call that uses the graph outside the setup lock.
    const CEngineGraph& Graph() const { return m_graph; }
    HRESULT GetGraph(IGraphBuilder** ppGraph) { return m_graph.Query(ppGraph); }
    HRESULT GetGraphInterface(REFIID iid, void** ppInterface) { return m_graph.Query(iid, ppInterface); }
    template <class Interface>
    HRESULT GetGraphInterface(Interface** ppInterface)
    {
        return m_graph.Query(ppInterface);
    }
    HRESULT GetGraphFilters(std::vector<CComPtr<IBaseFilter>>& filters);
    HRESULT FindFilterInterface2(REFIID iid, void** ppInterface)
    {
        return m_filters.FindFilterInterface2(iid, ppInterface);
    }
    template <class Interface>
    HRESULT FindFilterInterface(Interface** ppInterface)
    {
        return m_filters.FindFilterInterface(ppInterface);
    }
    // A filter's own seeking where there is one, else the graph's.
    HRESULT GetMediaSeeking(IMediaSeeking** ppMediaSeeking);

    // The callback runs on the event thread or on the seeking thread, which holds the setup lock. Returns the cookie.
    LONGLONG RegisterTimeNotification(LONGLONG llTime, LONG lFlags, const VARIANT* pvUserData,
                                      CTimeEventTable::Callback callback);
    HRESULT UnregisterTimeNotification(LONGLONG llCookie);
    // For such a callback: where the move across its time has ended.
    LONGLONG GetTimeEventPosition() { return m_timeEvents.GetLastPosition(); }

    // Queues a message for HandleAsyncWindowMessage; dropped when the message thread does not run.
    void PostAsyncWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam);

protected:
    // What handlers override.
    // On the graph thread, in the building's turn, before the graph is made (which fills the system's device lists
    // first): takes the settings that the building goes by, and starts work that it needs later, to go on elsewhere
    // meanwhile.
    virtual void StartAheadOfBuilding() {}
    virtual HRESULT BuildDirectShowGraph(IGraphBuilder* pGraphBuilder) = 0;
    virtual HRESULT PostBuildDirectShowGraph();
    virtual HRESULT DestroyDirectShowGraph();
    virtual HRESULT HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2);
    // Sees every message of the polling window, on the graph thread; anything but 0 means handled.
    virtual LRESULT HandleWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam);
    virtual LRESULT HandleAsyncWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam);
    virtual LRESULT WindowMessage(DWORD, DWORD, DWORD, DWORD, DWORD, DWORD);
    virtual bool HasVideo() = 0;
    virtual void AddVideoInterfaces();
    virtual void RemoveVideoInterfaces();
    // False withholds the values of the audio stream from the codec information.
    virtual bool CanReadStreamValues() { return true; }

    // For BuildDirectShowGraph (AudioRendering.cpp); the flags are DecodeAudioFlags.
    HRESULT DecodeAndRenderAudio(IGraphBuilder* pGraphBuilder, IPin* pAudioPin, DWORD dwFlags);
    HRESULT RenderAudio(IGraphBuilder* pGraphBuilder, IPin* pAudioPin, DWORD dwFlags);

    // Declares runtime-control interfaces that m_pElementSelectionProvider hands out.
    void AddElementSelectionInterfaces(std::initializer_list<IID> iids);

    // For handlers that step backwards by seeking in frames (FrameStep.cpp). A running graph is paused first; with
    // bAnnouncePause the handler state follows, and the host is told.
    HRESULT CanStepBackwardBySeeking(VARIANT_BOOL* pbCanStep);
    HRESULT StepBackwardBySeeking(bool bAnnouncePause);

    // Derives the handler state from the graph's state and speed, and signals a change. Needs the setup lock. Does
    // nothing while the graph stops: the stop sets the state when it is done.
    void SetPlaybackState();
    // Stopping waits for the streaming threads, whose callbacks into the host may be waiting for the setup lock, so the
    // graph stops without it. The caller holds the lock once, through the given owner, and has it again on return.
    HRESULT StopGraphOutsideLock(IMediaControl* pMediaControl, std::unique_lock<std::recursive_mutex>& setupLock);
    // The graph holds its own lock while it stops, so a thread that asked it anything under the setup lock would keep
    // the streaming threads' callbacks from the setup lock. Needs the setup lock.
    bool IsGraphStopping() const { return m_nGraphStops > 0; }
    // Waits up to ten seconds for a state change to complete; VFW_S_STATE_INTERMEDIATE when it has not.
    HRESULT WaitForSolidGraphState();
    // Stops, then tells the host that playback is over.
    void CompletePlayback();
    // The same, after the two signals of an error.
    void AbortPlayback(ContentHandlerError eError);
    // Sets the graph's volume from the volume setting, the mute setting and the ramp volume. During a stop of the graph
    // it leaves that to the stop's end, and answers S_FALSE (see PushAudioLevels).
    HRESULT PutAudioVolume();
    // The volume and the balance, through the graph's IBasicAudio. Needs the setup lock.
    void PushAudioLevels(IGraphBuilder* pGraph);
    // The first lines of every HandleDirectShowEvent that takes an event itself.
    static void LogDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2);
    HWND GetPollingWindow() const { return m_graphThread.GetPollingWindow(); }

    // Pushes the graph settings that have changed into the filters.
    HRESULT ApplySettings();

    // Keeps play, pause, stop, seek, steps and changes of speed apart. A stop lets go of the setup lock while the graph
    // stops, and the graph manager can wait for ever when a run or a seek comes in meanwhile. Taken before the setup
    // lock, so an override that takes the setup lock before it calls one of these takes this first.
    std::recursive_mutex m_transportLock;
    CFilterInterfaceCache m_filters;
    CVolumeRamp m_volumeRamp;
    // Set once, in InitializeContentHandler, by a handler that has selections. Shutdown detaches it.
    CComPtr<CQVPCElementSelectionProvider> m_pElementSelectionProvider;

private:
    struct AsyncMessage
    {
        UINT uMessage;
        WPARAM wParam;
        LPARAM lParam;
    };

    HRESULT TakeCallbacksFromTarget(IQVPCMediaTarget* pTarget);
    HRESULT CreateFilterGraph();
    HRESULT BuildAndWatchGraph();
    CComPtr<IGraphBuilder> TakeGraph();
    // GetGraphFilters without the setup lock.
    HRESULT ListFilters(std::vector<CComPtr<IBaseFilter>>& filters);
    void SwitchOnStatistics();
    void LogGraph();

    LRESULT PollingWindowProc(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam);
    void DispatchAsyncWindowMessage(const AsyncMessage& message);
    LRESULT RunQueuedCalls();

    CMediaEventThread::Callbacks MakeMediaEventCallbacks();
    HRESULT DrainGraphEvents();
    void HandleErrorAbort(HRESULT hrError);
    void ReportPosition();
    void StepVolumeRamp();

    HRESULT AnswerWhetherGraphExists(VARIANT_BOOL* pbAnswer);
    HRESULT AnswerStateQuestion(bool (CQVPCContentHandlerBase::*question)(), VARIANT_BOOL* pbAnswer);
    HRESULT MoveTo(LONGLONG llPosition, LONGLONG* pllReached);
    bool HasTimeStretch();
    HRESULT CanScan(ScanDirection eDirection, VARIANT_BOOL* pbCan);
    void CancelFrameStep();
    HRESULT PauseForBackwardStep(bool bAnnouncePause);
    void TellSubtitleEffectPosition(LONGLONG llPosition);

    std::recursive_mutex m_lifecycleLock; // Serialises starting and ending the threads.
    int m_nGraphStops = 0;                // Stops of the graph under way. Guarded by the setup lock.
    bool m_bAudioLevelsKept = false;      // Levels left to the end of a stop. Guarded by the setup lock.
    CEngineGraph m_graph;
    CTimeEventTable m_timeEvents;
    CHandlerLink m_subscriptionLink;
    QVFParallel::CQVFCallQueue m_callQueue;
    CGraphCreationThread m_graphThread;
    CMediaEventThread m_eventThread;
    CWorkQueueThread<AsyncMessage> m_messageThread;
};
