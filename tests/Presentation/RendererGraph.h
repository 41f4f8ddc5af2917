// A bare graph of the system's filters that plays a clip into one renderer.
#pragma once

#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/SurfaceRecorder.h"

#include <numeric>

class RendererGraph
{
public:
    explicit RendererGraph(REFCLSID clsidRenderer)
    {
        EXPECT_OK(m_pGraph.CoCreateInstance(CLSID_FilterGraph));
        EXPECT_OK(m_pRenderer.CoCreateInstance(clsidRenderer));
        EXPECT_OK(m_pGraph->AddFilter(m_pRenderer, L"Renderer"));
    }

    ~RendererGraph() { Control()->Stop(); }

    IGraphBuilder* Graph() const { return m_pGraph; }
    IBaseFilter* Renderer() const { return m_pRenderer; }
    CComQIPtr<IMediaControl> Control() const { return m_pGraph; }
    HRESULT Open(const wchar_t* clip) const { return m_pGraph->RenderFile(Support::MediaFile(clip).c_str(), nullptr); }

    void PlayToEnd() const
    {
        ASSERT_OK(Control()->Run());
        long code = 0;
        EXPECT_OK(CComQIPtr<IMediaEvent>(m_pGraph)->WaitForCompletion(Support::kTimeout.count(), &code));
        EXPECT_EQ(EC_COMPLETE, code);
    }

private:
    CComPtr<IGraphBuilder> m_pGraph;
    CComPtr<IBaseFilter> m_pRenderer;
};

// Without a clock no frame is late, so the system's filters drop none on a loaded machine.
inline void ExpectEveryFrameInOrder(const RendererGraph& graph, const Support::SurfaceRecorder& host)
{
    ASSERT_OK(CComQIPtr<IMediaFilter>(graph.Graph())->SetSyncSource(nullptr));
    ASSERT_OK(graph.Open(L"numbered.mp4"));
    graph.PlayToEnd();

    std::vector<int> all(Support::kNumberedFrameCount);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_TRUE(Support::WaitUntil([&] { return host.FrameNumbers().size() >= all.size(); }));
    EXPECT_EQ(all, host.FrameNumbers());
}

// A loaded machine makes frames late, never early, so only that side of their time is checked.
inline void ExpectNoFrameBeforeItsTime(const RendererGraph& graph, const Support::SurfaceRecorder& host)
{
    constexpr auto kFrameDuration = std::chrono::milliseconds(40);
    ASSERT_OK(graph.Open(L"numbered.mp4"));
    const auto start = std::chrono::steady_clock::now();
    graph.PlayToEnd();

    EXPECT_GT(host.FrameNumbers().size(), 1u);
    for (const Support::SurfaceRecorder::Frame& frame : host.Frames())
        EXPECT_GE(frame.time - start, (frame.Number() - 1) * kFrameDuration) << frame.Number();
}
