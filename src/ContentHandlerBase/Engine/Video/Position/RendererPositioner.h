// Hands a placement to the renderer, each of which takes it in its own way. The caller holds the setup lock.
#pragma once

#include "ContentHandlerBase/Engine/Video/Position/AspectRatioMode.h"
#include "ContentHandlerBase/Engine/Video/Position/DisplaySettings.h"
#include "ContentHandlerBase/Engine/Video/Renderers/RendererResources.h"

class CRendererPositioner
{
public:
    CRendererPositioner(const VideoHost& host, const RendererResources& resources, const CAspectRatioMode& aspectMode);

    // The client and the target rectangle are in the application window, the source is in the native frame.
    HRESULT SetVideoPositionOnRenderer(const DisplaySettings& display, RECT rcClient, RECT rcSource,
                                       RECT rcTarget) const;

private:
    HRESULT PositionEvr(IMFGetService* pEvr, const DisplaySettings& display, RECT rcClient, const RECT& rcSource,
                        RECT rcTarget) const;
    HRESULT SetStreamOutputRect(IMFGetService* pEvr, IMFVideoMixerControl* pMixerControl,
                                const MFVideoNormalizedRect& rcTargetN) const;
    HRESULT PositionVmr9Mixer(const VMR9NormalizedRect& rcTargetN_VMR9) const;
    bool HasRenderingPlugins() const;

    const VideoHost& m_host;
    const RendererResources& m_resources;
    const CAspectRatioMode& m_aspectMode;
};
