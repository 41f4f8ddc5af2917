/*
 * Plays a clip in a test window, once through the component's player and once through a plain
 * DirectShow graph, and measures both in the same way. Each function builds its playback, starts
 * it and hands Watch a callable that waits for the end. Watch first waits for the picture, then
 * for that callable, so the start-up time and the processor time of the playback stay apart.
 */
#include "Bench.h"

#include "Platform/Com/DirectShow.h"
#include "Public/Ids/Settings.h"
#include "Public/SettingsAccessors.h"
#include "Support/Player.h"
#include "Support/TestWindow.h"
#include "Support/Wait.h"

using namespace Support;

namespace
{
constexpr SIZE kWindowSize = {640, 360};

template <class WaitForEnd>
PlayingCost Watch(const TestWindow& window, const Stopwatch& sinceStart, WaitForEnd waitForEnd)
{
    // The point (160, 180) lies in the left half of the 640 by 360 window, so red there means that
    // a frame is on the screen.
    Check(window.WaitForPixel(kWindowSize.cx / 4, kWindowSize.cy / 2, kRed) ? S_OK : VFW_E_TIMEOUT);
    const double secondsToFirstFrame = sinceStart.Seconds();
    const double processorSecondsBefore = ProcessorSeconds();
    Check(waitForEnd() ? S_OK : VFW_E_TIMEOUT);
    return {secondsToFirstFrame, ProcessorSeconds() - processorSecondsBefore};
}
} // namespace

PlayingCost PlayThroughComponent(const std::wstring& file)
{
    const TestWindow window(kWindowSize.cx, kWindowSize.cy);
    const CEvent complete;
    // Started after the window exists, so that creating it does not count.
    const Stopwatch sinceStart;

    Player player;
    // The handler uses the event by reference. The player is declared after the event and so is
    // destroyed before it.
    player.Events().OnPush([&](const RecordedSignal& signal) {
        if (signal.name == QVPC::Signal::Complete)
            complete.Set();
    });
    const auto pRenderer = player.Settings<IQVPCSAVideoRendererSelection>();
    Check(pRenderer->put_SelectedRenderer(CComBSTR(QVPC::SettingValues::VideoRenderer::VideoMixingRenderer9)));
    Check(pRenderer->put_UseWindowlessMode(VARIANT_TRUE));
    Check(player.Open(file, window.Handle()));
    Check(player.Control<IQVPCRTPlayback>()->Play());
    return Watch(window, sinceStart, [&] { return complete.Wait(kTimeout.count()); });
}

PlayingCost PlayThroughBareGraph(const std::wstring& file)
{
    const TestWindow window(kWindowSize.cx, kWindowSize.cy);
    const Stopwatch sinceStart;

    CComPtr<IGraphBuilder> pGraph;
    CComPtr<IBaseFilter> pRenderer;
    Check(pGraph.CoCreateInstance(CLSID_FilterGraph));
    Check(pRenderer.CoCreateInstance(CLSID_VideoMixingRenderer9));
    // RenderFile tries the filters already in the graph first, so adding this one beforehand makes
    // it the video renderer.
    Check(pGraph->AddFilter(pRenderer, L"Video"));
    // The mode has to be set before the renderer's pins are connected, and therefore before
    // RenderFile.
    Check(CComQIPtr<IVMRFilterConfig9>(pRenderer)->SetRenderingMode(VMR9Mode_Windowless));

    const CComQIPtr<IVMRWindowlessControl9> pControl(pRenderer);
    const RECT area = window.ClientRect();
    Check(pControl->SetVideoClippingWindow(window.Handle()));
    Check(pGraph->RenderFile(file.c_str(), nullptr));
    Check(pControl->SetVideoPosition(nullptr, &area));

    const CComQIPtr<IMediaControl> pMediaControl(pGraph);
    // Declared after the interfaces it uses, so it stops the graph before they are released, also
    // when Watch throws.
    const ScopeExit stop([&] { pMediaControl->Stop(); });
    Check(pMediaControl->Run());
    return Watch(window, sinceStart, [&] {
        long code = 0;
        // A wait that runs out returns a failure code, which Watch turns into its time-out error.
        return SUCCEEDED(CComQIPtr<IMediaEvent>(pGraph)->WaitForCompletion(kTimeout.count(), &code));
    });
}
