#include "ContentHandlerBase/Engine/Video/Window/VideoPainter.h"

#include "ContentHandlerBase/Engine/InputForwarding.h"
#include "ContentHandlerBase/Engine/Video/Chain/FramerateConversion.h"
#include "ContentHandlerBase/Engine/Video/Geometry/OutputRects.h"
#include "ContentHandlerBase/Engine/Video/RendererControls.h"
#include "Outside/VideoPostProcessing.h"
#include "RuntimeLogger/Log.h"

namespace
{
// A window's device context, opened in the way that the occasion demands.
class CWindowDC
{
public:
    CWindowDC(HWND hwnd, bool bPaintMessage)
        : m_hwnd(hwnd), m_bPaintMessage(bPaintMessage), m_hdc(bPaintMessage ? BeginPaint(hwnd, &m_paint) : GetDC(hwnd))
    {
    }
    CWindowDC(const CWindowDC&) = delete;
    CWindowDC& operator=(const CWindowDC&) = delete;
    ~CWindowDC()
    {
        if (m_hdc && m_bPaintMessage)
            EndPaint(m_hwnd, &m_paint);
        else if (m_hdc)
            ReleaseDC(m_hwnd, m_hdc);
    }

    operator HDC() const { return m_hdc; }

private:
    const HWND m_hwnd;
    const bool m_bPaintMessage;
    PAINTSTRUCT m_paint{};
    const HDC m_hdc;
};

BOOL CALLBACK InvalidateChildWindowProc(HWND hwnd, LPARAM)
{
    InvalidateRect(hwnd, nullptr, FALSE);
    return TRUE;
}

void InvalidateChildWindows(HWND hwndParent)
{
    if (hwndParent) // Null would stand for every top-level window.
        EnumChildWindows(hwndParent, InvalidateChildWindowProc, 0);
}

// The EVR follows a new display mode by itself.
constexpr auto kTellDisplayModeChanged = [](auto* pControl) { return pControl->DisplayModeChanged(); };
} // namespace

CVideoPainter::CVideoPainter(const VideoHost& host, const CVideoChildWindow& childWindow,
                             std::function<bool()> isVideoPictureShown)
    : m_host(host), m_childWindow(childWindow), m_isVideoPictureShown(std::move(isVideoPictureShown))
{
}

void CVideoPainter::SetPictureRect(const RECT& rect)
{
    const std::scoped_lock lock(m_pictureLock);
    m_rcPicture = rect;
}

RECT CVideoPainter::GetPictureRect() const
{
    const std::scoped_lock lock(m_pictureLock);
    return m_rcPicture;
}

HRESULT CVideoPainter::RepaintWindow(bool bPaintMessage, bool bPaintBackground) const
{
    QV_TRACE_METHOD();
    const HWND hwnd = m_childWindow.GetRendererHWND();
    if (!hwnd)
        return S_OK;

    const bool bActive = m_host.isActive();
    if (!m_host.HasSurfaceOutput() && (bPaintBackground || !bActive))
        PaintVideoBackground(hwnd, !(m_isVideoPictureShown() && bActive));
    if (bActive)
        RepaintPicture(hwnd, bPaintMessage);
    else
        m_childWindow.ShowPainting(); // No picture will be presented over the black.
    FollowMonitor();
    return S_OK;
}

void CVideoPainter::PaintVideoBackground(HWND hwnd, bool bWhole) const
{
    const CWindowDC hdc(hwnd, false);
    const auto hBlack = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    if (!hdc || !hBlack)
        return;

    RECT rcArea = m_host.settings.GetVideoRect();
    RECT rcPicture = GetPictureRect();
    if (IsEmpty(rcArea))
        GetClientRect(hwnd, &rcArea);
    if (m_childWindow.HasChildWindow())
    {
        rcPicture = RelativeTo(rcPicture, rcArea);
        rcArea = RelativeTo(rcArea, rcArea);
    }

    for (const RECT& rect : bWhole ? std::vector{rcArea} : UncoveredBands(rcArea, rcPicture))
        FillRect(hdc, &rect, hBlack);
}

void CVideoPainter::RepaintPicture(HWND hwnd, bool bPaintMessage) const
{
    const HRESULT hr = OnFirstRenderer(
        m_host.cache,
        [](IMFVideoDisplayControl* pDisplayControl) { return QV_LOG_IF_FAILED(pDisplayControl->RepaintVideo()); },
        [&](auto* pWindowlessControl) {
            const CWindowDC hdc(hwnd, bPaintMessage);
            return hdc ? QV_LOG_IF_FAILED(pWindowlessControl->RepaintVideo(hwnd, hdc)) : S_OK;
        });
    if (FAILED(hr))
        InvalidateChildWindows(hwnd); // A renderer with a window of its own repaints that.
}

// The window may have come to lie on a monitor with another refresh rate. The converter comes from the cache, which
// the engine fills once the graph is built: a walk through the graph at every repaint meets, now and then, Wine's graph
// reordering its list of filters for a change of state, and crashes in the middle of it.
void CVideoPainter::FollowMonitor() const
{
    const CGraphUse use(m_host.graph); // Without the setup lock, on the child window's thread too.
    CComPtr<IKyFramerateConversion> pConverter;
    CComPtr<IGraphBuilder> pGraphBuilder;
    if (SUCCEEDED(m_host.cache.FindFilterInterface(&pConverter)) && SUCCEEDED(m_host.GetGraph(&pGraphBuilder)))
        UpdateFramerateConverter(m_host.settings, pGraphBuilder, m_host.cache);
}

HRESULT CVideoPainter::DisplayChanged() const
{
    QV_TRACE_METHOD();
    if (FAILED(FirstSuccess(OnControl<IMFVideoDisplayControl>(m_host.cache, kIsPresent),
                            OnControl<IVMRWindowlessControl>(m_host.cache, kTellDisplayModeChanged))))
    {
        return OnControl<IVMRWindowlessControl9>(m_host.cache, kTellDisplayModeChanged)();
    }
    InvalidateChildWindows(m_host.settings.GetApplicationHWND());
    return S_OK;
}

LRESULT CVideoPainter::WindowProcChildWindowInWindowedMode(HWND hwnd, UINT uMessage, WPARAM wParam, LPARAM lParam) const
{
    if (const HWND hwndPolling = m_host.getPollingWindow(); hwndPolling && IsForwardedInput(uMessage))
        SendMessageW(hwndPolling, uMessage, wParam, lParam);

    bool bHandled = false;
    if (uMessage == WM_MOVE || uMessage == WM_SIZE || uMessage == WM_PAINT)
        bHandled = OnChildNeedsPainting(hwnd, uMessage);
    else if (uMessage == WM_DISPLAYCHANGE)
        bHandled = OnChildDisplayChange(hwnd);
    return bHandled ? 1 : DefWindowProcW(hwnd, uMessage, wParam, lParam);
}

bool CVideoPainter::HasActiveGraph() const
{
    // The state first: while the graph is being built, its thread may hold the graph lock and wait for this window.
    CComPtr<IGraphBuilder> pGraph;
    return m_host.isActive() && SUCCEEDED(m_host.GetGraph(&pGraph));
}

bool CVideoPainter::OnChildNeedsPainting(HWND hwnd, UINT uMessage) const
{
    QV_LOG_INFO(L"%s", uMessage == WM_MOVE ? L"WM_MOVE" : uMessage == WM_SIZE ? L"WM_SIZE" : L"WM_PAINT");
    if (!HasActiveGraph() || FAILED(RepaintWindow(uMessage == WM_PAINT, uMessage != WM_MOVE)))
        return false;
    if (uMessage == WM_PAINT)
        ValidateRect(hwnd, nullptr);
    return true;
}

bool CVideoPainter::OnChildDisplayChange(HWND hwnd) const
{
    QV_LOG_INFO(L"WM_DISPLAYCHANGE");
    if (!HasActiveGraph())
        return false;

    if (FAILED(OnFirstRenderer(m_host.cache, kIsPresent, kTellDisplayModeChanged)))
    {
        QV_LOG_WARNING(L"No Windowless control found thouth running in windowed windowless mode");
        InvalidateChildWindows(hwnd);
    }
    FollowMonitor();
    return true;
}
