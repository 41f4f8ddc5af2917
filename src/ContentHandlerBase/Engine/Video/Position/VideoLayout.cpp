#include "ContentHandlerBase/Engine/Video/Position/VideoLayout.h"

#include "ContentHandlerBase/Engine/Video/Geometry/Placement.h"
#include "ContentHandlerBase/Engine/Video/RendererControls.h"

#include <algorithm>
#include <utility>

CVideoLayout::CVideoLayout(const VideoHost& host, DisplaySettings& displaySettings, const RendererResources& resources,
                           const CAspectRatioMode& aspectMode, CVideoPainter& painter,
                           std::function<void()> followWindow, std::function<HRESULT()> place)
    : m_host(host), m_DisplaySettings(displaySettings), m_aspectMode(aspectMode), m_painter(painter),
      m_dimensions(host), m_positioner(host, resources, aspectMode),
      m_followWindow(std::move(followWindow)), m_place(std::move(place))
{
}

HRESULT CVideoLayout::ApplyVideoPosition()
{
    const CGraphUse use(m_host.graph);
    std::unique_lock lock(m_host.setupLock);
    if (m_nDeferring)
    {
        m_bPlacementDeferred = true; // The renderer is not asked under the lock.
        return S_OK;
    }
    // The delivering thread asks the video's size and works the placement out: if that is another thread, this one
    // waits neither for its call of the renderer nor for the question.
    const Order order{.nPosition = ++m_nPlaced, .nPositionsMode = ++m_nAspectModes, .bToWorkOut = true};
    lock.unlock();
    return Deliver(order);
}

HRESULT CVideoLayout::ApplyAspectRatioMode(bool bKeepAr, std::unique_lock<std::recursive_mutex>& setupLock)
{
    return Submit({.keepAspectRatio = bKeepAr, .nAspectMode = ++m_nAspectModes}, setupLock);
}

void CVideoLayout::FollowApplicationWindow(std::unique_lock<std::recursive_mutex>& setupLock)
{
    QV_LOG_IF_FAILED(Submit({.nWindow = ++m_nWindows}, setupLock));
}

void CVideoLayout::OrderRepaint(bool bPaintBackground, std::unique_lock<std::recursive_mutex>& setupLock)
{
    QV_LOG_IF_FAILED(Submit({.repaint = bPaintBackground ? Repaint::WithBackground : Repaint::Picture}, setupLock));
}

void CVideoLayout::DeferOrders()
{
    ++m_nDeferring;
}

void CVideoLayout::LeaveHeld()
{
    if (--m_nDeferring)
        return;
    if (const std::optional<Order> order = std::exchange(m_held, std::nullopt))
    {
        const std::scoped_lock lock(m_ordersLock);
        KeepNewest(m_waiting, *order);
    }
}

void CVideoLayout::TellOrders()
{
    bool bPlace = false;
    {
        const std::scoped_lock lock(m_host.setupLock);
        if (m_nDeferring)
            return; // Called from a renderer's message during a change of settings, which tells them once it ends.
        bPlace = std::exchange(m_bPlacementDeferred, false);
    }
    // A placement tells what waits too, unless a handler's own placement fails before it reaches this one.
    if (!bPlace || FAILED(m_place()))
        QV_LOG_IF_FAILED(Deliver({}));
}

HRESULT CVideoLayout::ReadVideoShape(Shape& shape, bool bLogFailedSize) const
{
    if (const HRESULT hr = m_dimensions.GetNativeVideoResolution(&shape.native.cx, &shape.native.cy); FAILED(hr))
        return bLogFailedSize ? QV_LOG_IF_FAILED_AS("call", "GetNativeVideoResolution(&nNativeCX, &nNativeCY)", hr)
                              : hr;
    shape.bAspectRatioRead = true;
    return m_dimensions.GetVideoAspectRatio(&shape.dblAspectRatio);
}

HRESULT CVideoLayout::WorkOut(Order& order)
{
    Shape shape;
    const HRESULT hrShape = ReadVideoShape(shape, true);
    Order placed;
    HRESULT hr = S_OK;
    {
        const std::scoped_lock lock(m_host.setupLock);
        hr = Place(hrShape, shape, order.nPosition, order.nPositionsMode, placed);
    }
    // The parts of other orders stay; the mode chosen here only if none was chosen after this placement was asked for.
    std::optional<Order> merged = order;
    merged->nPosition = 0;
    merged->nPositionsMode = 0;
    merged->bToWorkOut = false;
    KeepNewest(merged, placed);
    order = *merged;
    return hr;
}

HRESULT CVideoLayout::Place(HRESULT hrShape, const Shape& shape, unsigned nPosition, unsigned nMode, Order& order)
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
             .nPosition = nPosition,
             .nAspectMode = placement.keepAspectRatio ? nMode : 0};
    order.nPositionsMode = order.nAspectMode;
    return S_OK;
}

namespace
{
// A host that answers every call of the renderer by ordering again would keep a delivery going for ever: after this
// many calls the delivery ends, and what waits is told by the next one, at the latest on the event thread's next pass.
constexpr unsigned kMostCallsOfADelivery = 9;
} // namespace

void CVideoLayout::KeepNewest(std::optional<Order>& into, const Order& order)
{
    if (!order.nPosition && !order.nAspectMode && !order.nWindow && order.repaint == Repaint::None)
        return;
    if (!into)
    {
        into = order;
        return;
    }
    if (order.nPosition > into->nPosition)
    {
        into->display = order.display;
        into->rcClient = order.rcClient;
        into->rcSource = order.rcSource;
        into->rcTarget = order.rcTarget;
        into->nPosition = order.nPosition;
        into->nPositionsMode = order.nPositionsMode;
        into->bToWorkOut = order.bToWorkOut;
    }
    if (order.nAspectMode > into->nAspectMode)
    {
        into->keepAspectRatio = order.keepAspectRatio;
        into->nAspectMode = order.nAspectMode;
    }
    into->nWindow = std::max(into->nWindow, order.nWindow);
    into->repaint = std::max(into->repaint, order.repaint);
}

HRESULT CVideoLayout::Submit(const Order& order, std::unique_lock<std::recursive_mutex>& setupLock)
{
    if (m_nDeferring)
    {
        KeepNewest(m_held, order);
        return S_OK;
    }
    setupLock.unlock();
    return Deliver(order);
}

HRESULT CVideoLayout::Deliver(const Order& order)
{
    const CGraphUse use(m_host.graph);
    {
        const std::scoped_lock lock(m_ordersLock);
        KeepNewest(m_waiting, order);
        if (m_bDelivering || !m_waiting)
            return S_OK;
        m_bDelivering = true;
    }
    // An exception ends this delivery too, and the next one tells what is left.
    ScopeExit failed([this] {
        const std::scoped_lock lock(m_ordersLock);
        m_bDelivering = false;
    });

    // A caller that chose only a mode is answered by the mode's call, even if a waiting position goes with it.
    const bool bModeAnswers = !order.nPosition && order.nAspectMode;
    Repaint repaint = Repaint::None; // Since the last repaint.
    bool bLeftWaiting = false;
    HRESULT hr = S_OK;
    for (unsigned nCalls = 0;; ++nCalls)
    {
        std::optional<Order> next;
        {
            // Ends under the same lock that an order takes to find the delivery under way, so that none is missed.
            const std::scoped_lock lock(m_ordersLock);
            if (m_waiting && nCalls < kMostCallsOfADelivery)
                next = std::exchange(m_waiting, std::nullopt);
            else if (repaint == Repaint::None)
            {
                bLeftWaiting = m_waiting.has_value();
                m_bDelivering = false;
                failed.Dismiss();
                break;
            }
        }
        if (!next)
        {
            // Still within the delivery, so that no other thread's order reaches the renderer meanwhile; what the
            // repaint's messages order is told after it.
            m_painter.RepaintWindow(false, std::exchange(repaint, Repaint::None) == Repaint::WithBackground);
            continue;
        }
        // What came in meanwhile answered its caller S_OK; a failure to tell it is logged.
        if (const HRESULT hrCall = TellParts(*next, nCalls == 0 && bModeAnswers, repaint); nCalls == 0)
            hr = hrCall;
        else
            QV_LOG_IF_FAILED(hrCall);
    }
    if (bLeftWaiting)
    {
        QV_LOG_WARNING(L"The host ordered the picture again during each of %u calls of the renderer; the newest order "
                       L"is told later",
                       kMostCallsOfADelivery);
    }
    return hr;
}

HRESULT CVideoLayout::TellParts(Order order, bool bModeAnswers, Repaint& repaint)
{
    repaint = std::max(repaint, order.repaint);
    // The window first, so that the position is given in the window that the picture is in.
    if (order.nWindow > m_nWindowDelivered)
    {
        m_nWindowDelivered = order.nWindow;
        m_followWindow();
    }
    HRESULT hrPlaced = S_OK;
    if (order.bToWorkOut && order.nPosition <= m_nPositionDelivered)
    {
        // Asked for before a placement that has reached the renderer already, and brought here late by its own
        // thread: worked out now, it would record a placement of the video's newer size that the renderer never gets,
        // and the event thread's check would then find nothing changed.
        order.nPosition = 0;
        order.nPositionsMode = 0;
        order.bToWorkOut = false;
    }
    else if (order.bToWorkOut)
    {
        hrPlaced = WorkOut(order);
    }
    if (order.nPosition && order.nAspectMode && order.nAspectMode != order.nPositionsMode)
    {
        // A mode chosen after the position was worked out goes to the renderer after it: the position's own call may
        // choose the mode that the placement needs, and the newest choice is the one that stays.
        Order position = order;
        position.nAspectMode = 0;
        const HRESULT hrPosition = TellRenderer(position, repaint);
        Order mode = order;
        mode.nPosition = 0;
        const HRESULT hrMode = TellRenderer(mode, repaint);
        if (bModeAnswers)
        {
            QV_LOG_IF_FAILED(hrPosition);
            return hrMode;
        }
        QV_LOG_IF_FAILED(hrMode);
        return FAILED(hrPlaced) ? hrPlaced : hrPosition;
    }
    const HRESULT hr = TellRenderer(order, repaint); // The mode, if any, with the position.
    return FAILED(hrPlaced) && !bModeAnswers ? hrPlaced : hr;
}

HRESULT CVideoLayout::TellRenderer(const Order& order, Repaint& repaint)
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
    repaint = Repaint::WithBackground; // What the picture leaves uncovered may have changed.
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

HRESULT CVideoLayout::HasVideoSizeChanged(bool& bChanged)
{
    bChanged = false;
    {
        const std::scoped_lock lock(m_ordersLock);
        if (m_bDelivering)
            return S_FALSE;
    }
    Shape shape;
    const HRESULT hr = ReadVideoShape(shape, false);

    const std::scoped_lock lock(m_host.setupLock);
    const RECT& rcNative = m_DisplaySettings.m_rcNativeRectangle;
    bChanged = SUCCEEDED(hr) && (shape.native.cx != Width(rcNative) || shape.native.cy != Height(rcNative) ||
                                 shape.dblAspectRatio != m_DisplaySettings.m_dblAspectRatio);
    return hr;
}

RECT CVideoLayout::GetTargetArea() const
{
    const RECT& rcArea = m_DisplaySettings.m_rcTargetArea;
    return IsEmpty(rcArea) ? m_host.settings.GetVideoRect() : rcArea;
}

HRESULT CVideoLayout::GetCroppingArea(RECT& rcArea) const
{
    {
        const std::scoped_lock lock(m_host.setupLock);
        rcArea = m_DisplaySettings.m_rcCroppingArea;
    }
    if (!IsEmpty(rcArea))
        return S_OK;

    SIZE native{};
    QV_RETURN_IF_FAILED(m_dimensions.GetNativeVideoResolution(&native.cx, &native.cy));
    rcArea.right = native.cx;
    rcArea.bottom = native.cy;
    return S_OK;
}
