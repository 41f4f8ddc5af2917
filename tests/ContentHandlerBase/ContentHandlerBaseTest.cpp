/*
 * Exercises the base class of the content handlers through a test handler supplied by the engine
 * fixture. The tests follow its life from setup through the stopped state to shutdown and ask at
 * each stage which interfaces it hands out. Others cover the creators behind setup interfaces, the
 * choice of the video window, and the path of audio samples from ReceiveSamples to a visualizer.
 * The last one checks that a failed replacement leaves the earlier event queue in use.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Public/SettingsAccessors.h"
#include "Public/VideoWindow.h"
#include "Support/TestWindow.h"

using namespace Support;
using testing::ElementsAre;

namespace
{
// Keeps the samples it is given, so a test can compare what arrived after conversion, and reports
// fixed values for buffer size and latency.
class CRecordingVisualizer : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCVisualizer
{
public:
    BEGIN_COM_MAP(CRecordingVisualizer)
        COM_INTERFACE_ENTRY(IQVPCVisualizer)
    END_COM_MAP()

    STDMETHODIMP Render(LONG lSampleRate, LONG lByteCount, const BYTE* pSamples) override
    {
        m_lSampleRate = lSampleRate;
        const auto* pFirst = reinterpret_cast<const short*>(pSamples);
        // The size comes in bytes, so 8 bytes become four 16-bit samples. Appending makes a
        // surplus Render call show up as extra samples.
        m_samples.insert(m_samples.end(), pFirst, pFirst + lByteCount / sizeof(short));
        return S_OK;
    }
    STDMETHODIMP GetRenderInfo(LONG*, LONG*) override { return S_OK; }
    STDMETHODIMP GetFramesPerBuffer(LONG* plFrames) override
    {
        *plFrames = 2;
        return S_OK;
    }
    STDMETHODIMP GetLatency(DWORD* pdwLatencyMs) override
    {
        *pdwLatencyMs = 40;
        return S_OK;
    }

    LONG m_lSampleRate = 0;
    std::vector<short> m_samples;
};

class ContentHandlerBase : public EngineFixture
{
protected:
    HRESULT AskForSetup(REFIID iid) { return m_pHandler->GetSetupInterface(iid, &m_pAnswer); }
    HRESULT AskForControl(REFIID iid) { return m_pHandler->GetRuntimeControlInterface(iid, &m_pAnswer); }

    // Receives the result of either question, so a test can also check which object answered.
    CComPtr<IUnknown> m_pAnswer;
};
} // namespace

TEST_F(ContentHandlerBase, HandsOutDeclaredInterfacesEachInItsPhase)
{
    m_pHandler->AddSetupInterface(IID_IQVPCSetupEventQueue);
    m_pHandler->AddRuntimeControlInterface(IID_IQVPCRTPlayback);
    ASSERT_OK(Initialize());
    EXPECT_OK(AskForSetup(IID_IQVPCSetupEventQueue));
    // Asking for an interface that was never declared fails, and so does asking for a control
    // interface while setup is still running.
    EXPECT_HR(E_NOINTERFACE, AskForSetup(IID_IQVPCSetupVideoWindow));
    EXPECT_HR(E_NOINTERFACE, AskForControl(IID_IQVPCRTPlayback));
    EXPECT_HR(S_OK, m_pHandler->IsInterfaceSupported(IID_IQVPCSABasicAudio));
    EXPECT_HR(E_FAIL, m_pHandler->IsInterfaceSupported(IID_IQVPCSARegionalCode));

    ASSERT_OK(m_pHandler->EndSetup());
    EXPECT_EQ(QVPC_CHS_Stopped, m_pHandler->GetState());
    // Ending setup swaps the two groups: the setup interface that was available above is now
    // refused, and the declared control interface becomes available.
    EXPECT_HR(E_NOINTERFACE, AskForSetup(IID_IQVPCSetupEventQueue));
    EXPECT_HR(E_NOINTERFACE, AskForControl(IID_IQVPCRTFrameStep));
    EXPECT_OK(AskForControl(IID_IQVPCRTPlayback));
    // The handler answers with its own playback interface, not with a separate object.
    EXPECT_EQ(static_cast<IQVPCRTPlayback*>(m_pHandler), m_pAnswer.Get());

    ASSERT_OK(m_pHandler->Shutdown());
    // After shutdown even a declared control interface is refused.
    EXPECT_HR(E_NOINTERFACE, AskForControl(IID_IQVPCRTPlayback));
}

TEST_F(ContentHandlerBase, KeepsTheFirstCreatorAndPassesItsFailureOn)
{
    // Builds a creator that leaves its output untouched and returns the given error.
    const auto failWith = [](HRESULT hr) { return [hr](IUnknown**) { return hr; }; };
    const auto makeVisualizer = [](IUnknown** ppObject) { return CreateComObjectAs<CRecordingVisualizer>(ppObject); };
    m_pHandler->AddSetupInterfaceCreator(IID_IQVPCVisualizer, makeVisualizer);
    // If this second creator replaced the first, the request below would return E_ABORT instead of
    // succeeding.
    m_pHandler->AddSetupInterfaceCreator(IID_IQVPCVisualizer, failWith(E_ABORT));
    // The creator succeeds, but its object has no IStream, so the request has to end in
    // E_NOINTERFACE.
    m_pHandler->AddSetupInterfaceCreator(IID_IStream, makeVisualizer);
    m_pHandler->AddSetupInterfaceCreator(IID_IPersist, failWith(E_ABORT));

    EXPECT_OK(AskForSetup(IID_IQVPCVisualizer));
    EXPECT_HR(E_NOINTERFACE, AskForSetup(IID_IStream));
    EXPECT_HR(E_ABORT, AskForSetup(IID_IPersist));
    m_pHandler->RemoveSetupInterface(IID_IQVPCVisualizer);
    // E_NOINTERFACE rather than E_ABORT shows that the ignored second creator does not step in
    // after the removal.
    EXPECT_HR(E_NOINTERFACE, AskForSetup(IID_IQVPCVisualizer));
}

TEST_F(ContentHandlerBase, OffersVideoInterfacesUntilTheyAreWithdrawn)
{
    // Has to be set before the handler is initialized. Without it the same two interfaces are
    // refused, as the first test shows.
    m_pHandler->m_bHasVideo = true;
    ASSERT_OK(Initialize());
    EXPECT_OK(AskForSetup(IID_IQVPCSetupVideoWindow));
    ASSERT_OK(m_pHandler->EndSetup());
    EXPECT_OK(AskForControl(IID_IQVPCRTFrameStep));
    m_pHandler->RemoveVideoInterfaces();
    EXPECT_HR(E_NOINTERFACE, AskForControl(IID_IQVPCRTFrameStep));
}

TEST_F(ContentHandlerBase, TakesAWindowOnlyWithoutSurfaceOutput)
{
    const TestWindow window;
    ASSERT_OK(InitializeForSurfaces());
    // With surface output the call succeeds but the window is not taken over.
    EXPECT_OK(m_pHandler->SetVideoWindow(window.Handle()));
    EXPECT_NE(window.Handle(), m_pHandler->GetApplicationHWND());

    // The second half needs a new handler, because the first one is already initialized for
    // surfaces.
    m_pHandler = Make<CTestHandler>();
    ASSERT_OK(Initialize());
    EXPECT_OK(m_pHandler->SetVideoWindow(window.Handle()));
    EXPECT_EQ(window.Handle(), m_pHandler->GetApplicationHWND());
}

TEST_F(ContentHandlerBase, FeedsEveryThirdBufferToTheVisualizerAsStereo)
{
    // Three channels of 16 bits make 6 bytes per frame, so the array below holds two frames: 1, 2,
    // 3 and 4, 5, 6.
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 3, 48000, 48000 * 6, 6, 16, 0};
    const short frames[] = {1, 2, 3, 4, 5, 6};
    const auto deliver = [&](DWORD dwFrames) {
        return m_pHandler->ReceiveSamples(&format, dwFrames, reinterpret_cast<const BYTE*>(frames));
    };
    // Without a visualizer there is nobody to take the samples, and the call reports that.
    EXPECT_HR(E_FAIL, deliver(2));

    const auto pVisualizer = Make<CRecordingVisualizer>();
    ASSERT_OK(m_pHandler->SetVisualizer(pVisualizer));
    // The handler passes on the 40 ms that the visualizer reports.
    EXPECT_EQ(40u, ValueOf(m_pHandler, &IZoltAudioSampleGrabberCallback::GetLatency));
    for (int i = 0; i < 5; ++i)
        EXPECT_OK(deliver(2));
    // One frame is less than the two that the visualizer wants per buffer.
    EXPECT_HR(E_FAIL, deliver(1));
    // Five full buffers lead to a single Render call. Each frame keeps its first two channels, so
    // 3 and 6 are missing.
    EXPECT_THAT(pVisualizer->m_samples, ElementsAre(1, 2, 4, 5));
    EXPECT_EQ(48000, pVisualizer->m_lSampleRate);
}

TEST_F(ContentHandlerBase, ReportsAVisualizerOrQueueThatCannotBeRegistered)
{
    // Objects that deny their own interface cannot be marshalled into the global interface table.
    struct CDenyingVisualizer : CRecordingVisualizer
    {
        // Offers the object under IUnknown only, so a query for IQVPCVisualizer fails although the
        // class implements it.
        BEGIN_COM_MAP(CDenyingVisualizer)
            COM_INTERFACE_ENTRY_IID(IID_IUnknown, IQVPCVisualizer)
        END_COM_MAP()
    };
    struct CDenyingQueue : RecordingEventQueue
    {
        BEGIN_COM_MAP(CDenyingQueue)
            COM_INTERFACE_ENTRY_IID(IID_IUnknown, IQVCFEventQueue)
        END_COM_MAP()
    };
    ASSERT_OK(Initialize());
    EXPECT_FAILS(m_pHandler->SetVisualizer(Make<CDenyingVisualizer>()));
    EXPECT_FAILS(m_pHandler->SetEventQueue(Make<CDenyingQueue>(), nullptr));
    EXPECT_HR(E_POINTER, m_pHandler->SetEventQueue(nullptr, nullptr));

    // Both attempts to replace the queue failed, so the signal still has to reach the one that the
    // fixture set.
    m_pHandler->FireSimpleSignal(L"To the old queue");
    EXPECT_THAT(TakeSignals(), ElementsAre(L"To the old queue"));
}
