// Asks the graph for the size and the proportions of its video: first IBasicVideo2, then the renderer's control.
#pragma once

#include "ContentHandlerBase/Engine/Video/VideoHost.h"

class CVideoDimensions
{
public:
    // Whose IBasicVideo2 is asked. The graph's hands the question to the renderer under the graph's own lock, which a
    // stop holds until the graph has stopped: a renderer that holds its lock until then keeps such a question, and the
    // stop behind it, waiting for ever. The renderer's own, found through the interface cache, takes no lock of the
    // graph's, so a stop goes on beside a question that the renderer keeps.
    enum class BasicVideo
    {
        OfGraph,
        OfRenderer,
    };

    explicit CVideoDimensions(const VideoHost& host, BasicVideo basicVideo = BasicVideo::OfGraph)
        : m_host(host), m_basicVideo(basicVideo)
    {
    }

    // These four count themselves a use of the graph and take no engine lock: a renderer may hold its own lock until
    // the graph stops, and the stop needs the setup lock.
    HRESULT GetNativeVideoResolution(long* plWidth, long* plHeight) const;
    HRESULT GetVideoResolution(long* plWidth, long* plHeight) const;
    HRESULT GetAspectRatio(double* pdblRatio) const;
    HRESULT GetVideoAspectRatio(double* pdblRatio) const;

    HRESULT GetForcedAspectRatio(VARIANT* pvarRatio) const;

private:
    HRESULT GetBasicVideo(IBasicVideo2** ppBasicVideo) const;
    HRESULT ReadGraphVideoSize(SIZE& size) const;
    HRESULT ReadGraphAspectRatio(SIZE& ratio) const;
    HRESULT ReadRendererVideoSize(SIZE& size) const;
    HRESULT ReadRendererAspectRatio(SIZE& ratio) const;

    const VideoHost& m_host;
    const BasicVideo m_basicVideo;
};
