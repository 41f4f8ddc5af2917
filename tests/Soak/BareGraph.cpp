// The system's splitter and renderers with none of our code: what this leaks is the system's own. It takes one call at
// a time, and only has to use the filters as much as the component does.
#include "Soak/Subject.h"

#include "Platform/Com/DirectShow.h"
#include "Support/Media.h"

#include <mutex>

namespace Soak
{
namespace
{
class BareGraph : public Subject
{
public:
    BareGraph(const Scene& scene, HWND hWnd)
    {
        Require(m_pGraph.CoCreateInstance(CLSID_FilterGraph), "Creating the graph");
        if (scene.medium != Medium::Audio)
            AddVideoRenderer(hWnd);

        // The TV source and the demultiplexer are ours, so a file feeds the renderers in their place.
        const std::wstring file = Support::MediaFile(scene.medium == Medium::Tv ? L"clip.mp4" : scene.pszFile);
        Require(m_pGraph->RenderFile(file.c_str(), nullptr), "Opening");
        m_pControl = m_pGraph;
        m_pSeeking = m_pGraph;
        Require(m_pControl->Run(), "Playing");
    }

    void Play(double) override
    {
        WhileOpen([&] { m_pControl->Run(); });
    }
    void Pause(double) override
    {
        WhileOpen([&] { m_pControl->Pause(); });
    }
    void Stop(double) override
    {
        WhileOpen([&] { m_pControl->Stop(); });
    }
    void SetSpeed(double) override {}
    void ChangeSetting(double) override {}
    void Query(double) override {}

    // Wine's splitter can hang when it is sought while it streams.
    void Seek(double amount) override
    {
        WhileOpen([&] {
            LONGLONG llPosition = PositionFor(amount);
            m_pControl->Stop();
            m_pSeeking->SetPositions(&llPosition, AM_SEEKING_AbsolutePositioning, nullptr, AM_SEEKING_NoPositioning);
            m_pControl->Run();
        });
    }

    void Resize(double amount) override
    {
        const RECT area = AreaFor(amount);
        if (m_pVideo)
            WhileOpen([&] { m_pVideo->SetVideoPosition(nullptr, &area); });
    }

    void Close() override
    {
        WhileOpen([&] {
            m_pControl->Stop();
            m_open = false;
        });
    }

private:
    void AddVideoRenderer(HWND hWnd)
    {
        CComPtr<IBaseFilter> pRenderer;
        Require(pRenderer.CoCreateInstance(CLSID_VideoMixingRenderer9), "Creating the renderer");
        Require(m_pGraph->AddFilter(pRenderer, L"Video"), "Adding the renderer");
        Require(CComQIPtr<IVMRFilterConfig9>(pRenderer)->SetRenderingMode(VMR9Mode_Windowless), "Setting its mode");
        m_pVideo = pRenderer;
        Require(m_pVideo->SetVideoClippingWindow(hWnd), "Setting its window");
    }

    void WhileOpen(const std::function<void()>& call)
    {
        const std::scoped_lock lock(m_lock);
        if (m_open)
            call();
    }

    std::mutex m_lock;
    bool m_open = true;
    CComPtr<IGraphBuilder> m_pGraph;
    CComQIPtr<IMediaControl> m_pControl;
    CComQIPtr<IMediaSeeking> m_pSeeking;
    CComQIPtr<IVMRWindowlessControl9> m_pVideo;
};
} // namespace

std::unique_ptr<Subject> OpenInBareGraph(const Scene& scene, HWND hWnd)
{
    return std::make_unique<BareGraph>(scene, hWnd);
}
} // namespace Soak
