// The root of every content handler: source and target, which interfaces are handed out and when, the handler state,
// the signals to the host, its visualizer and the snapshot of the settings.
#pragma once

#include "ContentHandlerBase/ContentHandlerState.h"
#include "ContentHandlerBase/InterfaceTable.h"
#include "ContentHandlerBase/Signals/ContentHandlerError.h"
#include "ContentHandlerBase/Signals/SignalChannel.h"
#include "ContentHandlerBase/VisualizerFeed.h"
#include "Platform/Com/Com.h"
#include "Public/AudioSampleGrabber.h"
#include "Public/ContentHandler.h"
#include "Public/Ids/Signals.h"
#include "Public/Setup.h"
#include "RuntimeLogger/LoggedMember.h"
#include "Settings/QVPCGraphSettings.h"

#include <mutex>
#include <string>

class CQVPCContentHandlerBase : public CComObjectRootEx<CComMultiThreadModel>,
                                public CQVPCGraphSettings,
                                public IQVPCSetupVideoWindow,
                                public IQVPCSetupEventQueue,
                                public IQVPCSetupVisualizer,
                                public IQVPCRTInformation,
                                public IZoltAudioSampleGrabberCallback,
                                public IQVPCAdvancedContentHandler
{
public:
    BEGIN_COM_MAP(CQVPCContentHandlerBase)
        COM_INTERFACE_ENTRY(IQVPCSetupVideoWindow)
        COM_INTERFACE_ENTRY(IQVPCSetupEventQueue)
        COM_INTERFACE_ENTRY(IQVPCSetupVisualizer)
        COM_INTERFACE_ENTRY(IQVPCRTInformation)
        COM_INTERFACE_ENTRY(IZoltAudioSampleGrabberCallback)
        COM_INTERFACE_ENTRY(IQVPCAdvancedContentHandler)
    END_COM_MAP()

    CQVPCContentHandlerBase();
    virtual ~CQVPCContentHandlerBase();

    // IQVPCAdvancedContentHandler
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    // Waits for the signal thread, which may be calling the host: never call it with the setup lock held.
    STDMETHODIMP Shutdown() override;
    STDMETHODIMP GetSetupInterface(IID iid, IUnknown** ppInterface) override;
    STDMETHODIMP EndSetup() override;
    STDMETHODIMP IsInterfaceSupported(IID iid) override;
    STDMETHODIMP UpdateSettings(IQVPCSettingsAccessorRegistry* pSARegistry) override;
    STDMETHODIMP GetRuntimeControlInterface(IID iid, IUnknown** ppInterface) override;
    STDMETHODIMP TestContinueWithSource(IQVPCMediaSource* pSource, QVPC_MEDIAPLAYBACK_RESULT* peResult) override;
    STDMETHODIMP ContinueWithSource(IQVPCMediaSource* pSource) override;

    // IQVPCSetupVideoWindow, IQVPCSetupEventQueue, IQVPCSetupVisualizer
    STDMETHODIMP SetVideoWindow(HWND hwnd) override;
    STDMETHODIMP SetVideoPosition(LONG x, LONG y, LONG lWidth, LONG lHeight) override;
    STDMETHODIMP SetEventQueue(IQVCFEventQueue* pEventQueue, IQVCFEventSender* pSender) override;
    STDMETHODIMP SetVisualizer(IQVPCVisualizer* pVisualizer) override;

    // IQVPCRTInformation
    STDMETHODIMP GetState(QVPC_CONTENT_HANDLER_STATE* peState) override;
    STDMETHODIMP Reserved2(LONG* plValue) override;
    STDMETHODIMP GetFilterNames(IQVCFConstStringList** ppFilterNames) override;

    // IZoltAudioSampleGrabberCallback, on the grabber's delivery thread
    STDMETHODIMP ReceiveSamples(const WAVEFORMATEX* pFormat, DWORD dwFrames, const BYTE* pData) override;
    STDMETHODIMP GetLatency(DWORD* pdwLatencyMs) override;

    // Any thread may read the state. The questions read it through GetState.
    virtual QVPC_CONTENT_HANDLER_STATE GetState();
    virtual void SetState(QVPC_CONTENT_HANDLER_STATE eState);
    virtual bool IsStateRunning();
    virtual bool IsStatePaused();
    virtual bool IsStateStopped();
    virtual bool IsStateRecording();
    // Neither uninitialized nor stopped.
    bool IsStateActive();

    // Any thread may fire, under any lock: the signal is only queued. Without an event queue it is dropped.
    HRESULT FireSignal(const wchar_t* pszName, const VARIANT& vValue1, const VARIANT& vValue2);
    HRESULT FireSignal(const std::wstring& name, const VARIANT& vValue1, const VARIANT& vValue2);
    HRESULT FireSimpleSignal(const wchar_t* pszName);
    HRESULT FireErrorSignal(ContentHandlerError eError);

    // E_POINTER when the host has set none.
    HRESULT GetVisualizer(IQVPCVisualizer** ppVisualizer);

    // True when the target takes Direct3D surfaces instead of offering a window.
    static bool IsSurfaceOutputTarget(IQVPCMediaTarget* pTarget);

    // A declared interface is answered by the handler's QueryInterface, or else by an object that the creator makes
    // for each request, under the setup lock.
    void AddSetupInterface(REFIID iid);
    void AddSetupInterfaceCreator(REFIID iid, CInterfaceTable::Creator creator);
    void RemoveSetupInterface(REFIID iid);
    void AddRuntimeControlInterface(REFIID iid);
    void AddRuntimeControlInterfaceCreator(REFIID iid, CInterfaceTable::Creator creator);
    void RemoveRuntimeControlInterface(REFIID iid);
    void RemoveRuntimeControlInterfaceCreator(REFIID iid);
    void AddSupportedSettingsInterface(REFIID iid);

protected:
    // Serialises setup and whole control operations; guards the graph settings, the source and the target.
    std::recursive_mutex m_setupLock;
    CComPtr<IQVPCMediaSource> m_pMediaSource;
    CComPtr<IQVPCMediaTarget> m_pMediaTarget;

private:
    CInterfaceTable m_setupInterfaces;
    CInterfaceTable m_runtimeControlInterfaces;
    CInterfaceTable m_supportedSettingsInterfaces;
    CSignalChannel m_signals;
    CVisualizerFeed m_visualizer;

    QVRuntimeLogger::LoggedMember<bool> m_bEndSetupCalled; // Guarded by the setup lock.
    std::mutex m_stateLock; // Lets any thread read the state while a control operation holds the setup lock.
    QVRuntimeLogger::LoggedMember<QVPC_CONTENT_HANDLER_STATE, ContentHandlerStateConverter> m_State;
};
