#include "ContentHandlerBase/Engine/Video/Window/WindowBinding.h"

#include "ContentHandlerBase/Engine/Video/Geometry/Rects.h"
#include "ContentHandlerBase/Engine/Video/RendererControls.h"
#include "RuntimeLogger/Log.h"

namespace
{
HRESULT ShowAsChild(IVideoWindow* pVideoWindow)
{
    long lWindowStyle = 0;
    QV_RETURN_IF_FAILED(pVideoWindow->get_WindowStyle(&lWindowStyle));
    lWindowStyle = ToChildStyle(lWindowStyle);
    QV_RETURN_IF_FAILED(pVideoWindow->put_WindowStyle(lWindowStyle));
    QV_RETURN_IF_FAILED(pVideoWindow->put_WindowState(SW_SHOW));
    return S_OK;
}

// With a position, the renderer also draws there.
HRESULT RetargetWindowlessRenderer(CFilterInterfaceCache& cache, HWND hwndDisplayWindow, RECT* prcPosition)
{
    return OnFirstRenderer(
        cache,
        [&](IMFVideoDisplayControl* pDisplayControl) {
            QV_RETURN_IF_FAILED(pDisplayControl->SetVideoWindow(hwndDisplayWindow));
            return prcPosition ? pDisplayControl->SetVideoPosition(nullptr, prcPosition) : S_OK;
        },
        [&](auto* pWindowlessControl) {
            QV_RETURN_IF_FAILED(pWindowlessControl->SetVideoClippingWindow(hwndDisplayWindow));
            return prcPosition ? pWindowlessControl->SetVideoPosition(nullptr, prcPosition) : S_OK;
        });
}
} // namespace

CWindowBinding::CWindowBinding(const VideoHost& host, const CVideoChildWindow& childWindow)
    : m_host(host), m_childWindow(childWindow)
{
}

// Asked ahead of IVideoWindow, which not every renderer withdraws in windowless mode: it would accept an owner for a
// window that it does not have.
bool CWindowBinding::HasWindowlessRenderer() const
{
    return SUCCEEDED(OnFirstRenderer(m_host.cache, kIsPresent, kIsPresent));
}

void CWindowBinding::PlaceVideo() const
{
    if (m_host.HasSurfaceOutput() || !m_host.settings.GetApplicationHWND())
        return;
    if (!HasWindowlessRenderer() && SUCCEEDED(PlaceOwnWindow()))
        return;
    if (FAILED(PlaceWindowlessRenderer()))
        QV_LOG_WARNING(L"Could not set window handle and position");
}

// The renderer's own IVideoWindow, found through the interface cache, and not the graph's: the graph hands its calls to
// the renderer under the graph's own lock, which a stop holds until the graph has stopped, so a renderer that kept the
// call until then would keep the stop too.
HRESULT CWindowBinding::PlaceOwnWindow() const
{
    const CGraphUse use(m_host.graph);
    CComPtr<IVideoWindow> pVideoWindow;
    if (const HRESULT hr = m_host.cache.FindFilterInterface(&pVideoWindow); FAILED(hr))
        return hr; // A graph without a windowed renderer.
    const auto hwndOwner = reinterpret_cast<OAHWND>(m_host.settings.GetApplicationHWND());
    if (const HRESULT hr = pVideoWindow->put_Owner(hwndOwner); FAILED(hr))
        return hr; // The usual answer of a renderer that has no video connected.

    QV_RETURN_IF_FAILED(pVideoWindow->put_AutoShow(OAFALSE));
    QV_RETURN_IF_FAILED(pVideoWindow->put_MessageDrain(reinterpret_cast<OAHWND>(m_host.getPollingWindow())));
    QV_RETURN_IF_FAILED(ShowAsChild(pVideoWindow));

    const RECT rect = m_host.settings.GetVideoRect();
    return IsEmpty(rect) ? S_OK : pVideoWindow->SetWindowPosition(rect.left, rect.top, Width(rect), Height(rect));
}

HRESULT CWindowBinding::PlaceWindowlessRenderer() const
{
    RECT rcPosition = m_host.settings.GetVideoRect();
    if (m_childWindow.HasChildWindow())
    {
        m_childWindow.ShowInApplicationWindow();
        rcPosition = RelativeTo(rcPosition, rcPosition);
    }
    return RetargetWindowlessRenderer(m_host.cache, m_childWindow.GetRendererHWND(), &rcPosition);
}

void CWindowBinding::FollowApplicationWindow() const
{
    const CGraphUse use(m_host.graph);
    if (CComPtr<IGraphBuilder> pGraph; FAILED(m_host.GetGraph(&pGraph)))
    {
        QV_LOG_WARNING(L"Could not get IVideoWindow interface for changing the window handle");
        return;
    }
    if (!HasWindowlessRenderer())
    {
        // The renderer's own, as in PlaceOwnWindow.
        CComPtr<IVideoWindow> pVideoWindow;
        if (SUCCEEDED(m_host.cache.FindFilterInterface(&pVideoWindow)) && SUCCEEDED(MoveOwnWindow(pVideoWindow)))
            return;
    }

    if (m_childWindow.HasChildWindow())
        m_childWindow.JoinApplicationWindow();
    else if (FAILED(RetargetWindowlessRenderer(m_host.cache, m_host.settings.GetApplicationHWND(), nullptr)))
        QV_LOG_ERROR(L"Could not set window handle");
}

HRESULT CWindowBinding::MoveOwnWindow(IVideoWindow* pVideoWindow) const
{
    const HRESULT hr = pVideoWindow->put_Owner(reinterpret_cast<OAHWND>(m_host.settings.GetApplicationHWND()));
    return FAILED(hr) ? hr : ShowAsChild(pVideoWindow);
}
