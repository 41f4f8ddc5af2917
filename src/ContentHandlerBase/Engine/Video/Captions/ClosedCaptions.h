// A handler's tie to the closed-caption decoder in its graph, if there is one.
#pragma once

#include "ContentHandlerBase/Engine/Video/Captions/ClosedCaptionCallback.h"
#include "ContentHandlerBase/Engine/Video/VideoHost.h"

class CClosedCaptions
{
public:
    explicit CClosedCaptions(const VideoHost& host) : m_host(host) {}
    ~CClosedCaptions() { StopWatching(); }

    // From now on the host gets a signal whenever the decoder's services change.
    HRESULT Watch();
    void StopWatching();

    HRESULT CreateClosedCaptionControl(IUnknown** ppUnk) const;

private:
    HRESULT OnClosedCaptionChanged() const;

    const VideoHost& m_host;
    CComPtr<CQVClosedCaptionCallback> m_pCallback; // Set by the graph's thread, cleared after that has ended.
};
