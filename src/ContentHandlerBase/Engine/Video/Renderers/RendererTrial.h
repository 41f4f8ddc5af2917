// One attempt to end a video chain in a particular renderer. Unless it is committed, its end undoes all it did: the
// filter, the child window and the entries of the interface cache go, and the next renderer finds a clean slate.
#pragma once

#include "ContentHandlerBase/Engine/Video/Renderers/RendererResources.h"
#include "ContentHandlerBase/Engine/Video/VideoHost.h"

struct RendererRequest
{
    IGraphBuilder* pGraph;
    IPin* pVideoPin;
    IPin* pLine21Pin; // May be null.
    int iInputPins;   // The mixer's streams; 0 leaves them as they are.
    long lDecodeVideoFlags;
};

// The form of the five attachments. Success hands out the connected renderer.
using RendererAttachment = HRESULT(const VideoHost& host, RendererResources& resources, const RendererRequest& request,
                                   IBaseFilter** ppRenderer);

enum class RendererForm
{
    Windowed,
    Renderless,
};

// E_UNEXPECTED when the media target is not of the kind that the renderer serves. Clears the out pointer.
HRESULT CheckRendererRequest(const VideoHost& host, RendererForm eForm, const RendererRequest& request,
                             IBaseFilter** ppRenderer);

class CRendererTrial
{
public:
    enum class Line21Connection
    {
        Direct,
        Intelligent,
    };

    // The name is for the log.
    CRendererTrial(const wchar_t* pszName, const VideoHost& host, RendererResources& resources,
                   const RendererRequest& request);
    CRendererTrial(const CRendererTrial&) = delete;
    CRendererTrial& operator=(const CRendererTrial&) = delete;
    ~CRendererTrial();

    // Creates the child window, with the given log line, unless the settings ask for windowless mode.
    void PrepareWindow(const wchar_t* pszWindowedMessage);
    HRESULT AddRenderer(REFCLSID clsid, const wchar_t* pszFilterName);
    const CComPtr<IBaseFilter>& Renderer() const { return m_pRenderer; }

    // The video pin and the line-21 pin.
    HRESULT ConnectPins(Line21Connection eLine21Connection) const;
    HRESULT ConnectAlphaPin() const;

    HRESULT Commit(IBaseFilter** ppRenderer);

private:
    const wchar_t* const m_pszName;
    const VideoHost& m_host;
    RendererResources& m_resources;
    const RendererRequest& m_request;
    CComPtr<IBaseFilter> m_pRenderer;
    bool m_bCommitted = false;
};
