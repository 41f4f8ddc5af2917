#include "ContentHandlerBase/Engine/Video/Position/VideoLayout.h"

#include "ContentHandlerBase/Engine/Video/Geometry/Placement.h"
#include "ContentHandlerBase/Engine/Video/RendererControls.h"

#include <utility>

CVideoLayout::CVideoLayout(const VideoHost& host, DisplaySettings& displaySettings, const RendererResources& resources,
                           const CAspectRatioMode& aspectMode, CVideoPainter& painter)
    : m_host(host), m_DisplaySettings(displaySettings), m_aspectMode(aspectMode), m_painter(painter),
      m_dimensions(host), m_positioner(host, resources, aspectMode)
{
}

HRESULT CVideoLayout::ApplyVideoPosition()
{
    const CGraphUse use(m_host.graph);
    Shape shape;
    const HRESULT hrShape = ReadVideoShape(shape);
    Order order;
    std::unique_lock lock(m_host.setupLock);
    if (const HRESULT hr = Place(hrShape, shape, order); FAILED(hr))
        return hr;
    if (std::exchange(m_bHolding, false))
    {
        m_held = order;
        return S_OK;
    }
    lock.unlock();
    return Deliver(order);
}

void CVideoLayout::HoldDelivery()
{
    const std::scoped_lock lock(m_host.setupLock);
    m_bHolding = true;
}

HRESULT CVideoLayout::DeliverHeld(HRESULT hrPlaced, std::unique_lock<std::recursive_mutex>& setupLock)
{
    m_bHolding = false; // Also when nothing was placed.
    const std::optional<Order> order = std::exchange(m_held, std::nullopt);
    setupLock.unlock();
    return FAILED(hrPlaced) || !order ? hrPlaced : Deliver(*order);
}

HRESULT CVideoLayout::ApplyAspectRatioMode(bool bKeepAr, std::unique_lock<std::recursive_mutex>& setupLock)
{
    const Order order{.keepAspectRatio = bKeepAr, .nAspectMode = ++m_nAspectModes};
    setupLock.unlock();
    return Deliver(order);
}

HRESULT CVideoLayout::ReadVideoShape(Shape& shape) const
{
    QV_RETURN_IF_FAILED_AS("call", "GetNativeVideoResolution(&nNativeCX, &nNativeCY)",
                           m_dimensions.GetNativeVideoResolution(&shape.native.cx, &shape.native.cy));
    shape.bAspectRatioRead = true;
    return m_dimensions.GetVideoAspectRatio(&shape.dblAspectRatio);
}

HRESULT CVideoLayout::Place(HRESULT hrShape, const Shape& shape, Order& order)
{
    const RECT rcClient = m_host.settings.GetVideoRect();
    RECT& rcNative = m_DisplaySettings.m_rcNativeRectangle;
    rcNative.right = shape.native.cx;
    rcNative.bottom = shape.native.cy;
    if (shape.bAspectRatioRead)
        m_DisplaySettings.m_dblAspectRatio = shape.dblAspectRatio;
    HRESULT hr = hrShape;
    if (SUCCEEDED(hr) && (Width(rcClient) <= 0 || Height(rcClient) <= 0 || IsEmpty(rcNative) ||
                          m_DisplaySettings.m_dblAspectRatio <= 0.0))
    {
        hr = E_FAIL;
    }
    if (FAILED(hr))
    {
        Placement nothingPlaced;
        nothingPlaced.picture = rcClient;
        Record(nothingPlaced);
        return hr;
    }

    const Placement placement = ComputePlacement({
        .mode = m_DisplaySettings.m_strRenderingMode,
        .client = rcClient,
        .native = {rcNative.right, rcNative.bottom},
        .dblAspectRatio = m_DisplaySettings.m_dblAspectRatio,
        .croppingArea = m_DisplaySettings.m_rcCroppingArea,
        .targetArea = m_DisplaySettings.m_rcTargetArea,
    });
    Record(placement);
    order = {.display = m_DisplaySettings,
             .rcClient = rcClient,
             .rcSource = placement.source,
             .rcTarget = placement.target,
             .keepAspectRatio = placement.keepAspectRatio,
             .nPosition = ++m_nPlaced,
             .nAspectMode = placement.keepAspectRatio ? ++m_nAspectModes : 0};
    return S_OK;
}

namespace
{
// A host that answers every call of the renderer by placing the picture again would keep a delivery going for ever.
constexpr unsigned kMostFollowingDeliveries = 8;

// Keeps in INTO the newer of each part. TOGETHER tells whether both parts came from one order, whose position is left
// out when its mode fails.
template <class Order>
void KeepNewest(std::optional<Order>& into, bool& bTogether, const Order& order)
{
    const bool bNewerPosition = !into || order.nPosition > into->nPosition;
    const bool bNewerMode = !into || order.nAspectMode > into->nAspectMode;
    if (bNewerPosition && bNewerMode)
    {
        into = order;
        bTogether = true;
        return;
    }
    if (bNewerPosition)
    {
        into->display = order.display;
        into->rcClient = order.rcClient;
        into->rcSource = order.rcSource;
        into->rcTarget = order.rcTarget;
        into->nPosition = order.nPosition;
        bTogether = false;
    }
    if (bNewerMode)
    {
        into->keepAspectRatio = order.keepAspectRatio;
        into->nAspectMode = order.nAspectMode;
        bTogether = false;
    }
}
} // namespace

bool CVideoLayout::IsDeliveringOnThisThread()
{
    // Another thread's delivery holds the lock; this thread's own takes it again.
    const std::unique_lock lock(m_deliveryLock, std::try_to_lock);
    return lock.owns_lock() && m_bDelivering;
}

void CVideoLayout::RunAfterDelivery(std::function<void()> action)
{
    const std::scoped_lock lock(m_deliveryLock);
    m_afterDelivery = std::move(action);
}

HRESULT CVideoLayout::Deliver(const Order& order)
{
    bool bPlaced = false;
    HRESULT hr = S_OK;
    std::function<void()> after;
    {
        const std::scoped_lock lock(m_deliveryLock);
        if (m_bDelivering)
        {
            KeepNewest(m_pending, m_bPendingTogether, order);
            return S_OK;
        }
        m_bDelivering = true;
        const ScopeExit delivered([this] { m_bDelivering = false; });
        hr = TellRenderer(order, bPlaced);
        // What came in meanwhile answers its caller S_OK; a failure to tell it is logged.
        for (unsigned nFollowing = 1; m_pending; ++nFollowing)
        {
            if (nFollowing > kMostFollowingDeliveries)
            {
                QV_LOG_WARNING(L"The host placed the picture again during each of %u calls of the renderer; the last "
                               L"placement is dropped",
                               kMostFollowingDeliveries + 1);
                m_pending.reset();
                break;
            }
            Order next = *std::exchange(m_pending, std::nullopt);
            if (!std::exchange(m_bPendingTogether, true))
            {
                Order mode = next;
                mode.nPosition = 0;
                QV_LOG_IF_FAILED(TellRenderer(mode, bPlaced));
                next.nAspectMode = 0;
            }
            QV_LOG_IF_FAILED(TellRenderer(next, bPlaced));
        }
        after = std::exchange(m_afterDelivery, nullptr);
    }
    if (after)
        after(); // Before the repaint, which paints the window that the renderer is in.
    if (bPlaced)
        m_painter.RepaintWindow(false, true);
    return hr;
}

HRESULT CVideoLayout::TellRenderer(const Order& order, bool& bPlaced)
{
    // Each part that was ordered later has already reached the renderer.
    if (order.nAspectMode > m_nAspectModeDelivered)
    {
        m_nAspectModeDelivered = order.nAspectMode;
        const HRESULT hr = m_aspectMode.ApplyAspectRatioMode(*order.keepAspectRatio);
        if (order.nPosition == 0)
            return hr;
        QV_RETURN_IF_FAILED_AS("call", "ApplyAspectRatioMode(bKeepAr)", UnlessNotImplemented(hr));
    }
    if (order.nPosition <= m_nPositionDelivered)
        return S_OK;
    m_nPositionDelivered = order.nPosition;
    QV_RETURN_IF_FAILED_AS(
        "call",
        "SetVideoPositionOnRenderer(m_DisplaySettings.m_rcNativeRectangle, rcClient, rcSource, "
        "rcTarget, m_DisplaySettings.m_dblAspectRatio)",
        m_positioner.SetVideoPositionOnRenderer(order.display, order.rcClient, order.rcSource, order.rcTarget));
    bPlaced = true;
    return S_OK;
}

void CVideoLayout::Record(const Placement& placement)
{
    m_DisplaySettings.m_rcTargetRectangle = placement.picture;
    m_DisplaySettings.m_dblZoomX = placement.zoom.x;
    m_DisplaySettings.m_dblZoomY = placement.zoom.y;
    m_DisplaySettings.m_dblOffsetX = placement.offset.x;
    m_DisplaySettings.m_dblOffsetY = placement.offset.y;
    m_painter.SetPictureRect(placement.picture);
}

HRESULT CVideoLayout::HasVideoSizeChanged(bool& bChanged) const
{
    SIZE size{};
    double dblAspectRatio = 1.0;
    HRESULT hr = m_dimensions.GetNativeVideoResolution(&size.cx, &size.cy);
    if (SUCCEEDED(hr))
        hr = m_dimensions.GetVideoAspectRatio(&dblAspectRatio);

    const std::scoped_lock lock(m_host.setupLock);
    const RECT& rcNative = m_DisplaySettings.m_rcNativeRectangle;
    bChanged = SUCCEEDED(hr) && (size.cx != Width(rcNative) || size.cy != Height(rcNative) ||
                                 dblAspectRatio != m_DisplaySettings.m_dblAspectRatio);
    return hr;
}

RECT CVideoLayout::GetTargetArea() const
{
    const RECT& rcArea = m_DisplaySettings.m_rcTargetArea;
    return IsEmpty(rcArea) ? m_host.settings.GetVideoRect() : rcArea;
}

HRESULT CVideoLayout::GetCroppingArea(RECT& rcArea) const
{
    rcArea = m_DisplaySettings.m_rcCroppingArea;
    if (!IsEmpty(rcArea))
        return S_OK;

    SIZE native{};
    QV_RETURN_IF_FAILED(m_dimensions.GetNativeVideoResolution(&native.cx, &native.cy));
    rcArea.right = native.cx;
    rcArea.bottom = native.cy;
    return S_OK;
}
