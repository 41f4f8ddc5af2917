// Whether the renderer keeps the picture's proportions. While the resize effect stretches non-linearly the renderer
// must not, so the host's wish is remembered for later.
#pragma once

#include "ContentHandlerBase/Engine/Video/VideoHost.h"
#include "RuntimeLogger/LoggedMember.h"

class CAspectRatioMode
{
public:
    explicit CAspectRatioMode(const VideoHost& host);

    // Tells the renderer, and leaves the host's wish alone. E_NOTIMPL when the renderer has no choice of modes.
    HRESULT ApplyAspectRatioMode(bool bKeepAr) const;
    // The same for a new graph, through the mixing renderers' aspect-ratio controls only.
    void StartWithLetterbox() const;

    // Keeps the host's wish; false while the renderer is not to be told it. Takes the setup lock.
    bool SetKeepAspectRatio(bool bKeep);
    // Asks the renderer without the setup lock, under which its calls may wait until the graph stops.
    HRESULT GetKeepAspectRatio(VARIANT_BOOL* pbKeep) const;
    // Takes the setup lock.
    bool GetOriginalKeepAspectMode() const;

    // Logs a failure to tell or ask the renderer.
    static HRESULT WarnIfFailed(HRESULT hr);

private:
    bool IsNonLinearStretchingInForce() const;

    const VideoHost& m_host;
    QVRuntimeLogger::LoggedMember<bool> m_bOriginalKeepAspectMode;
};
