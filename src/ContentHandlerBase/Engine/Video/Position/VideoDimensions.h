// Asks the renderer for the size and the proportions of its video: first its IBasicVideo2, then its control.
#pragma once

#include "ContentHandlerBase/Engine/Video/VideoHost.h"

class CVideoDimensions
{
public:
    // The renderer's own IBasicVideo2 is asked, found through the interface cache, and not the graph's: the graph hands
    // the question to the renderer under the graph's own lock, which a stop holds until the graph has stopped, so a
    // renderer that holds its lock until then would keep such a question, and the stop behind it, waiting for ever.
    // Asked directly, the renderer's question takes no lock of the graph's, and a stop goes on beside it.
    explicit CVideoDimensions(const VideoHost& host) : m_host(host) {}

    // These four count themselves a use of the graph and take no engine lock: a renderer may hold its own lock until
    // the graph stops, and the stop needs the setup lock.
    HRESULT GetNativeVideoResolution(long* plWidth, long* plHeight) const;
    HRESULT GetVideoResolution(long* plWidth, long* plHeight) const;
    HRESULT GetAspectRatio(double* pdblRatio) const;
    HRESULT GetVideoAspectRatio(double* pdblRatio) const;

    HRESULT GetForcedAspectRatio(VARIANT* pvarRatio) const;

private:
    HRESULT ReadBasicVideoSize(SIZE& size) const;
    HRESULT ReadBasicAspectRatio(SIZE& ratio) const;
    HRESULT ReadRendererVideoSize(SIZE& size) const;
    HRESULT ReadRendererAspectRatio(SIZE& ratio) const;

    const VideoHost& m_host;
};
