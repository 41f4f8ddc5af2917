/*
 * Runs a stored action on the thread that created a message-only window, by posting that window a
 * private message. The window procedure looks up a shared link by handle and calls the link's
 * action under its lock. The destructor empties the action first, so a message still queued then
 * does nothing. The creating thread must dispatch messages for actions to run.
 */
#include "TransportStream/Demultiplexer/FilterWnd.h"

#include <map>
#include <mutex>

namespace Demultiplexer
{
struct CFilterWnd::Link
{
    static std::shared_ptr<Link> Of(HWND hWnd)
    {
        const std::scoped_lock guard(linksLock);
        const auto link = links.find(hWnd);
        return link != links.end() ? link->second : nullptr;
    }

    static inline std::mutex linksLock;
    static inline std::map<HWND, std::shared_ptr<Link>> links;

    // Recursive, because an action that dispatches messages can re-enter WindowProc on the same
    // thread.
    std::recursive_mutex lock; // Held while the action runs.
    std::function<void()> action;
};

namespace
{
constexpr UINT kActionMessage = WM_USER + 123;

void SetWindowProc(HWND hWnd, WNDPROC procedure)
{
    SetWindowLongPtrW(hWnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(procedure));
}
} // namespace

// The class is the system's, so that a window which is still to be closed needs nothing of this DLL.
CFilterWnd::CFilterWnd(std::function<void()> action)
    : m_pLink(std::make_shared<Link>()), m_hWnd(CreateWindowExW(0, L"Message", L"KyDemultiplexer Window", 0, 0, 0, 0, 0,
                                                                HWND_MESSAGE, nullptr, nullptr, nullptr))
{
    m_pLink->action = std::move(action);
    SetWindowProc(m_hWnd, WindowProc);
    const std::scoped_lock guard(Link::linksLock);
    // Overwrites an entry left by an ended window whose handle value was reused.
    Link::links[m_hWnd] = m_pLink;
}

CFilterWnd::~CFilterWnd()
{
    {
        const std::scoped_lock guard(m_pLink->lock);
        m_pLink->action = nullptr;
    }

    // A window ends with its thread, and its handle may then belong to another.
    const std::scoped_lock guard(Link::linksLock);
    std::erase_if(Link::links, [this](const auto& link) { return link.second == m_pLink; });
    // A newer CFilterWnd with the same handle has the same procedure, but its link is still in the
    // map.
    if (GetWindowLongPtrW(m_hWnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(WindowProc) || Link::links.contains(m_hWnd))
        return;

    SetWindowProc(m_hWnd, DefWindowProcW);
    // DestroyWindow fails off the window's own thread; DefWindowProcW then destroys it there on
    // WM_CLOSE.
    if (!DestroyWindow(m_hWnd))
        PostMessageW(m_hWnd, WM_CLOSE, 0, 0);
}

bool CFilterWnd::PostAction() const
{
    return m_hWnd && PostMessageW(m_hWnd, kActionMessage, 0, 0);
}

LRESULT CALLBACK CFilterWnd::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kActionMessage)
        return DefWindowProcW(hWnd, message, wParam, lParam);

    // This copy keeps the link alive after linksLock is released.
    if (const std::shared_ptr<Link> pLink = Link::Of(hWnd))
    {
        const std::scoped_lock guard(pLink->lock);
        if (pLink->action)
            pLink->action();
    }
    return 0;
}
} // namespace Demultiplexer
