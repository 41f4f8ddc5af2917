// Asks the graph for the size and the proportions of its video: first its IBasicVideo2, then the renderer's control.
#pragma once

#include "ContentHandlerBase/Engine/Video/VideoHost.h"

class CVideoDimensions
{
public:
    explicit CVideoDimensions(const VideoHost& host) : m_host(host) {}

    // These four count themselves a use of the graph and take no engine lock: a renderer may hold its own lock until
    // the graph stops, and the stop needs the setup lock.
    HRESULT GetNativeVideoResolution(long* plWidth, long* plHeight) const;
    HRESULT GetVideoResolution(long* plWidth, long* plHeight) const;
    HRESULT GetAspectRatio(double* pdblRatio) const;
    HRESULT GetVideoAspectRatio(double* pdblRatio) const;

    HRESULT GetForcedAspectRatio(VARIANT* pvarRatio) const;

private:
    HRESULT ReadGraphVideoSize(SIZE& size) const;
    HRESULT ReadGraphAspectRatio(SIZE& ratio) const;
    HRESULT ReadRendererVideoSize(SIZE& size) const;
    HRESULT ReadRendererAspectRatio(SIZE& ratio) const;

    const VideoHost& m_host;
};
