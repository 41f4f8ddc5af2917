/*
 * Validates a request to attach a renderer and carries out the attempt as a scope: the constructor
 * takes a snapshot of the interface cache, the steps add a filter and connect it, and the
 * destructor keeps or reverts the result depending on Commit. CheckRendererRequest belongs before
 * the constructor, so that a refused request has nothing to undo. The trial stores references to
 * the host, the resources and the request, which must outlive it.
 */
#include "ContentHandlerBase/Engine/Video/Renderers/RendererTrial.h"

#include "ContentHandlerBase/Engine/Video/Renderers/RendererConnection.h"
#include "Helper/DirectShowHelper.h"
#include "Public/VideoWindow.h"
#include "RuntimeLogger/Log.h"

HRESULT CheckRendererRequest(const VideoHost& host, RendererForm eForm, const RendererRequest& request,
                             IBaseFilter** ppRenderer)
{
    constexpr int kMaxInputPins = 16;
    const auto& [pGraph, pVideoPin, pLine21Pin, iInputPins, lDecodeVideoFlags] = request;

    // The out pointer is cleared before the other checks, so that a later refusal leaves null in
    // it.
    QV_RETURN_IF_NULL_OUT(ppRenderer);
    *ppRenderer = nullptr;
    if (eForm == RendererForm::Renderless)
        QV_RETURN_UNLESS(host.HasSurfaceOutput(), E_UNEXPECTED, "m_bIsMediaTarget3D is false");
    else if (host.HasSurfaceOutput())
        return E_UNEXPECTED;
    QV_RETURN_IF_NULL(pGraph);
    QV_RETURN_IF_NULL(pVideoPin);
    QV_RETURN_IF_FALSE(iInputPins >= 0 && iInputPins <= kMaxInputPins, E_INVALIDARG);
    return S_OK;
}

CRendererTrial::CRendererTrial(const wchar_t* pszName, const VideoHost& host, RendererResources& resources,
                               const RendererRequest& request)
    : m_pszName(pszName), m_host(host), m_resources(resources), m_request(request)
{
    m_host.cache.PushSnapshot();
}

// The constructor's PushSnapshot is matched here by one DropSnapshot or RestoreSnapshot. On
// failure the renderer goes before the child window, which it may be using for clipping.
CRendererTrial::~CRendererTrial()
{
    if (m_bCommitted)
    {
        m_host.cache.DropSnapshot();
        return;
    }

    DirectShowHelper::DisconnectAndRemoveFilter(m_request.pGraph, m_pRenderer);
    m_pRenderer.Release();
    m_resources.childWindow.Destroy();
    QV_LOG_ERROR(L"%s cannot be connected", m_pszName);
    m_host.cache.RestoreSnapshot();
}

void CRendererTrial::PrepareWindow(const wchar_t* pszWindowedMessage)
{
    if (m_host.settings.m_bUseWindowlessMode.value)
        return;
    QV_LOG_INFO(L"%s", pszWindowedMessage);
    m_resources.childWindow.Create();
}

// Fills the empty m_pRenderer, hence one call per trial, before anything is connected.
HRESULT CRendererTrial::AddRenderer(REFCLSID clsid, const wchar_t* pszFilterName)
{
    return DirectShowHelper::AddFilterByCLSID(m_request.pGraph, clsid, pszFilterName, &m_pRenderer);
}

HRESULT CRendererTrial::ConnectPins(Line21Connection eLine21Connection) const
{
    const auto& [pGraph, pVideoPin, pLine21Pin, iInputPins, lDecodeVideoFlags] = m_request;
    IBaseFilter* const pRenderer = m_pRenderer;

    // Picture first: the captions take the first free input, which would otherwise be the one
    // meant for the video.
    QV_RETURN_IF_FAILED(ConnectVideoPinToRenderer(pGraph, pVideoPin, pRenderer));
    if (!pLine21Pin)
        return S_OK;
    if (eLine21Connection == Line21Connection::Direct)
    {
        return QVRuntimeLogger::LogIfFailed(
            QV_CALL_SITE,
            DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pLine21Pin, pRenderer,
                                                                               MEDIATYPE_NULL),
            "call",
            "DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pLine21Pin, pRenderer, "
            "MEDIATYPE_NULL)");
    }
    return QV_LOG_IF_FAILED(
        DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorType(pGraph, pLine21Pin, pRenderer, MEDIATYPE_NULL));
}

HRESULT CRendererTrial::ConnectAlphaPin() const
{
    return CheckAndConnectAlphaPin(m_request.pGraph, m_request.pVideoPin, m_pRenderer);
}

HRESULT CRendererTrial::Commit(IBaseFilter** ppRenderer)
{
    // It is the resize effect that turns the picture.
    if (CComPtr<IGpuVideoEffect> pResize; SUCCEEDED(m_host.cache.GetInterfaceFromCache(&pResize)))
        m_host.addRuntimeControlInterface(__uuidof(IQVPCRTVideoRotation));

    // From here the destructor drops the snapshot and leaves the filter, the window and the cache
    // entries in place. The caller gets a reference of its own.
    m_bCommitted = true;
    return m_pRenderer.CopyTo(ppRenderer);
}
