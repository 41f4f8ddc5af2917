// Works out where the picture goes from the display settings and the video's size, and puts it there.
//
// The renderer is asked and told without the setup lock: a renderer that waits for its first picture may hold its own
// lock until the graph stops, and the stop needs the setup lock. The display settings are read and written under it.
// One thread at a time tells the renderer, and only that thread asks it the video's size for a placement; an order that
// finds it under way, on this thread or another, is left for that delivery, which works out the newest placement and
// tells the newest of each part before it ends. No order waits for another's call of the renderer.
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
    // FOLLOWWINDOW moves the renderer to the application window that is stored now; PLACE is the engine's placement,
    // which a handler may extend, and which places the picture here in the end.
    CVideoLayout(const VideoHost& host, DisplaySettings& displaySettings, const RendererResources& resources,
                 const CAspectRatioMode& aspectMode, CVideoPainter& painter, std::function<void()> followWindow,
                 std::function<HRESULT()> place);

    // E_FAIL, with the renderer untouched, while the window or the video has no size. The caller does not hold the
    // setup lock, unless it defers the orders (DeferOrders). A placement that finds a delivery under way is worked out
    // by that delivery, and answers S_OK.
    HRESULT ApplyVideoPosition();
    // Has the renderer keep the aspect ratio or not, unless a later placement or choice reaches it first: ordered
    // under the caller's setup lock, and told once that is let go.
    HRESULT ApplyAspectRatioMode(bool bKeepAr, std::unique_lock<std::recursive_mutex>& setupLock);
    // Moves the renderer to the application window that the caller has just stored under its setup lock, once that is
    // let go. A failure is logged.
    void FollowApplicationWindow(std::unique_lock<std::recursive_mutex>& setupLock);
    // Has the renderer repaint the picture, as a change of an effect's settings needs, once the caller's setup lock is
    // let go: a call of the delivery, also when that is under way on another thread. Without bPaintBackground only an
    // inactive handler blacks anything, as in CVideoPainter::RepaintWindow.
    void OrderRepaint(bool bPaintBackground, std::unique_lock<std::recursive_mutex>& setupLock);

    // Under the setup lock, which the caller keeps until LeaveHeld and may hold outside as well: the orders and
    // repaints made on this thread meanwhile are kept back, since the renderer is not told under that lock, and each
    // answers S_OK. Not even the video's size is asked under it: a placement is left whole to the next TellOrders, and
    // LeaveHeld leaves what was kept back to it. The two pair up and may nest, as a change of settings made from a
    // renderer's message during another does: the orders wait until the outermost LeaveHeld.
    void DeferOrders();
    void LeaveHeld();
    // Without the setup lock: places the picture through PLACE if a placement was deferred, and tells the renderer what
    // orders wait, unless a delivery under way does. Returns at once while the orders are deferred. The event thread
    // calls this on each pass, for orders that a host made during every call of the renderer.
    void TellOrders();

    // Whether the video differs from the one last placed. The caller does not hold the setup lock, which this takes
    // only once the renderer has answered. While a delivery is under way this asks nothing and answers S_FALSE, with
    // bChanged false: the delivering thread is with the renderer, which may hold its lock through that call, and the
    // caller's next check asks again. A failure of the question is left to the dimensions' own warning.
    HRESULT HasVideoSizeChanged(bool& bChanged);

    RECT GetTargetArea() const;
    // The area is written also on failure. The caller does not hold the setup lock: this reads the stored area under
    // it, and asks the renderer the video's size, when no area is stored, once that is let go.
    HRESULT GetCroppingArea(RECT& rcArea) const;

private:
    struct Shape
    {
        SIZE native{};
        double dblAspectRatio = 1.0;
        bool bAspectRatioRead = false; // Also when that read failed, which leaves the ratio at 1.
    };
    // What the renderer is to be given, as ordered under the setup lock. The position, the aspect ratio mode and the
    // window are numbered apart, since the host also chooses the mode or the window alone; a number of 0 leaves that
    // part out. A placement is numbered when it is asked for, so that a mode chosen after it stays the newest, and is
    // worked out by the delivering thread. A repaint is not numbered: the delivery makes one after all that it told.
    enum class Repaint
    {
        None,
        Picture,
        WithBackground,
    };
    struct Order
    {
        DisplaySettings display;
        RECT rcClient{};
        RECT rcSource{};
        RECT rcTarget{};
        std::optional<bool> keepAspectRatio;
        unsigned nPosition = 0;
        unsigned nAspectMode = 0;
        // The mode that the position's own placement chose, or 0: a mode that the renderer refuses leaves out only the
        // position of the same order. While the position is still to be worked out, the number kept for its mode.
        unsigned nPositionsMode = 0;
        unsigned nWindow = 0;
        bool bToWorkOut = false; // The position's rectangles and display settings are not yet worked out.
        Repaint repaint = Repaint::None;
    };

    // Keeps in INTO the newer of each part; an order of no part leaves it.
    static void KeepNewest(std::optional<Order>& into, const Order& order);

    // A placement's failure to learn the size is logged as a failed call; the event thread's check, on every pass,
    // leaves it to the dimensions' own warning.
    HRESULT ReadVideoShape(Shape& shape, bool bLogFailedSize) const;
    // The delivering thread's: asks the video's size and works out ORDER's position, or leaves it out on failure.
    HRESULT WorkOut(Order& order);
    // Under the setup lock: the position numbered NPOSITION, with the mode numbered NMODE if it chooses one.
    HRESULT Place(HRESULT hrShape, const Shape& shape, unsigned nPosition, unsigned nMode, Order& order);
    // Under the setup lock, which it lets go unless the orders are deferred.
    HRESULT Submit(const Order& order, std::unique_lock<std::recursive_mutex>& setupLock);
    // Without the setup lock. The result is the renderer's answer to ORDER, or S_OK when ORDER was left for the
    // delivery under way.
    HRESULT Deliver(const Order& order);
    // The delivering thread's. Raises REPAINT to what the order asks, and to a repaint with the background when it gave
    // the renderer a position. The result is that of the mode's call when bModeAnswers, else that of the position's
    // (or of the mode's, for an order of no position).
    HRESULT TellParts(Order order, bool bModeAnswers, Repaint& repaint);
    HRESULT TellRenderer(const Order& order, Repaint& repaint);
    void Record(const Placement& placement);

    const VideoHost& m_host;
    DisplaySettings& m_DisplaySettings;
    const CAspectRatioMode& m_aspectMode;
    CVideoPainter& m_painter;
    const CVideoDimensions m_dimensions;
    const CRendererPositioner m_positioner;
    const std::function<void()> m_followWindow;
    const std::function<HRESULT()> m_place;

    // Under the setup lock: the numbers of the last position, aspect ratio mode and window ordered, and what
    // DeferOrders keeps back, for as many DeferOrders as have not yet been left.
    unsigned m_nPlaced = 0;
    unsigned m_nAspectModes = 0;
    unsigned m_nWindows = 0;
    unsigned m_nDeferring = 0;
    bool m_bPlacementDeferred = false;
    std::optional<Order> m_held;
    // A leaf, never held while the renderer is called.
    std::mutex m_ordersLock;
    bool m_bDelivering = false;     // Under m_ordersLock: a thread tells the renderer.
    std::optional<Order> m_waiting; // Under m_ordersLock: the newest of each part, for that thread to tell.
    // The delivering thread's: what has reached the renderer, so that an older order never follows a newer one.
    unsigned m_nPositionDelivered = 0;
    unsigned m_nAspectModeDelivered = 0;
    unsigned m_nWindowDelivered = 0;
};
