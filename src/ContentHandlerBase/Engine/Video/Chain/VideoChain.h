// Builds the filters from a video pin to the renderer: decoder, deinterlacer, subtitles, colour space, size, frame
// rate and captions, each only where it is asked for. Runs on the graph's thread.
#pragma once

#include "ContentHandlerBase/Engine/Video/Chain/AdapterQuestion.h"
#include "ContentHandlerBase/Engine/Video/DecodeVideoFlags.h"
#include "ContentHandlerBase/Engine/Video/Renderers/RendererResources.h"
#include "ContentHandlerBase/Engine/Video/VideoHost.h"

// The flags of DirectShowHelper::DecodeVideo that follow from the DecodeVideoFlags and the two settings.
long ToDecoderFlags(long lFlagsDecodeVideo, bool bUseHardwareAcceleration, bool bUseVideoPadding);

// The second pin and the out pointer may be null. After a failure the caller removes what was added.
class CVideoChain
{
public:
    CVideoChain(const VideoHost& host, RendererResources& resources) : m_host(host), m_resources(resources) {}

    HRESULT DecodeAndRenderVideo(IGraphBuilder* pGraphBuilder, IPin* pVideoPin, IPin* pSubpicturePin, long nFlags,
                                 IBaseFilter** ppCreatedRenderer) const;
    HRESULT RenderVideo(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin, IPin* pLine21Pin, long lFlagsDecodeVideo,
                        IBaseFilter** ppRenderer) const;

    // For the YUY2 stage of the next chain, built with these flags; see CAdapterQuestion. Nothing is asked for flags
    // whose stage asks nothing.
    void AskAdapterAhead(long lFlagsDecodeVideo) const;

private:
    const VideoHost& m_host;
    RendererResources& m_resources;
    mutable CAdapterQuestion m_adapter; // Guards itself.
};
