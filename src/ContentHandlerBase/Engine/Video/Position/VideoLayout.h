// Works out where the picture goes from the display settings and the video's size, and puts it there.
//
// The renderer is asked and told without the setup lock: a renderer that waits for its first picture may hold its own
// lock until the graph stops, and the stop needs the setup lock. The display settings are read and written under it.
#pragma once

#include "ContentHandlerBase/Engine/Video/Position/RendererPositioner.h"
#include "ContentHandlerBase/Engine/Video/Position/VideoDimensions.h"
#include "ContentHandlerBase/Engine/Video/Window/VideoPainter.h"

#include <functional>
#include <mutex>
#include <optional>

struct Placement;

class CVideoLayout
{
public:
    CVideoLayout(const VideoHost& host, DisplaySettings& displaySettings, const RendererResources& resources,
                 const CAspectRatioMode& aspectMode, CVideoPainter& painter);

    // E_FAIL, with the renderer untouched, while the window or the video has no size. The caller does not hold the
    // setup lock, or the renderer's calls wait under it.
    HRESULT ApplyVideoPosition();

    // Under the setup lock: the next ApplyVideoPosition on this thread places the picture and keeps what it placed for
    // DeliverHeld, which tells the renderer once it has let the setup lock go.
    void HoldDelivery();
    HRESULT DeliverHeld(HRESULT hrPlaced, std::unique_lock<std::recursive_mutex>& setupLock);

    // Has the renderer keep the aspect ratio or not, unless a later placement or choice reaches it first: ordered
    // under the caller's setup lock, and told once that is let go.
    HRESULT ApplyAspectRatioMode(bool bKeepAr, std::unique_lock<std::recursive_mutex>& setupLock);

    // Whether this thread is telling the renderer: the caller was reached from a message that one of the renderer's
    // calls sent. Then RunAfterDelivery has that delivery run the action once it has let its lock go.
    bool IsDeliveringOnThisThread();
    void RunAfterDelivery(std::function<void()> action);

    // Whether the video differs from the one last placed. Takes the setup lock.
    HRESULT HasVideoSizeChanged(bool& bChanged) const;

    RECT GetTargetArea() const;
    // The area is written also on failure.
    HRESULT GetCroppingArea(RECT& rcArea) const;

private:
    struct Shape
    {
        SIZE native{};
        double dblAspectRatio = 1.0;
        bool bAspectRatioRead = false; // Also when that read failed, which leaves the ratio at 1.
    };
    // What the renderer is to be given, as placed under the setup lock. The position and the aspect ratio mode are
    // numbered apart, since the host also chooses the mode alone; a number of 0 leaves that part out.
    struct Order
    {
        DisplaySettings display;
        RECT rcClient{};
        RECT rcSource{};
        RECT rcTarget{};
        std::optional<bool> keepAspectRatio;
        unsigned nPosition = 0;
        unsigned nAspectMode = 0;
    };

    HRESULT ReadVideoShape(Shape& shape) const;
    // Under the setup lock.
    HRESULT Place(HRESULT hrShape, const Shape& shape, Order& order);
    HRESULT Deliver(const Order& order);
    // Under m_deliveryLock. Sets bPlaced when it gave the renderer a position, and leaves it otherwise.
    HRESULT TellRenderer(const Order& order, bool& bPlaced);
    void Record(const Placement& placement);

    const VideoHost& m_host;
    DisplaySettings& m_DisplaySettings;
    const CAspectRatioMode& m_aspectMode;
    CVideoPainter& m_painter;
    const CVideoDimensions m_dimensions;
    const CRendererPositioner m_positioner;

    // Under the setup lock: the numbers of the last position and aspect ratio mode ordered, and what HoldDelivery
    // keeps back.
    unsigned m_nPlaced = 0;
    unsigned m_nAspectModes = 0;
    bool m_bHolding = false;
    std::optional<Order> m_held;
    // Taken alone, around the renderer's calls, so that an older order never follows a newer one there.
    // Recursive: a renderer's call may send a message to a window of the same thread, whose host places the picture
    // again there. Such an order waits in m_pending, newest part by part, and the delivery under way tells it after;
    // parts of different orders apart, so that a mode that fails leaves no other order's position out.
    std::recursive_mutex m_deliveryLock;
    unsigned m_nPositionDelivered = 0;     // Under m_deliveryLock.
    unsigned m_nAspectModeDelivered = 0;   // Under m_deliveryLock.
    bool m_bDelivering = false;            // Under m_deliveryLock.
    std::optional<Order> m_pending;        // Under m_deliveryLock.
    bool m_bPendingTogether = true;        // Under m_deliveryLock: both parts of m_pending came from one order.
    std::function<void()> m_afterDelivery; // Under m_deliveryLock.
};
