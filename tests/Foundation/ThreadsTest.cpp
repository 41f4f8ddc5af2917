/*
 * Runs the thread, call queue, version and helper window classes for real, with actual threads and
 * windows. A worker held by an event makes the states of a thread observable without timing. A
 * window owner records its messages and answers one of them with the handling thread's identifier,
 * which tells windows served by their creator's thread from those with a thread of their own.
 */
#include "Foundation/Threads/HelperWindowWithThread.h"
#include "Foundation/Threads/QVFCallQueue.h"
#include "Foundation/Threads/WindowsVersion.h"
#include "Support/Expect.h"

using namespace testing;

namespace
{

struct Worker
{
    HRESULT Body()
    {
        // Holds the thread until the test allows its end. One Set ends one run: in the second
        // round the thread has to wait again.
        mayEnd.Wait();
        // Refused only on a thread that is in the multithreaded apartment already.
        return CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    }

    // The thread is declared last and so destroyed first, while the event and the adapter that it
    // uses still exist.
    CEvent mayEnd;
    CComThreadRunnableAdapter<Worker> runnable{this, &Worker::Body};
    CRunnableThread thread{&runnable, "Worker"};
};

template <class Base>
struct WindowOwner
{
    explicit WindowOwner(bool messageOnly = false) : window{L"Test", this, &WindowOwner::Procedure, messageOnly} {}

    LRESULT Procedure(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
    {
        window.GetHWND(); // Must not wait for a Create or Destroy that is under way.
        // There is no lock, since messages come on the window's own thread. The tests read this
        // list only for windows that live on the test's thread.
        messages.push_back(message);
        // Everything else has to reach the default procedure: a zero answer to WM_NCCREATE, for
        // instance, would make the creation fail.
        return message == WM_USER ? GetCurrentThreadId() : DefWindowProcW(hWnd, message, wParam, lParam);
    }

    // SendMessageW returns only when the window has answered. It gives 0 if there is no window,
    // hence the checks for an identifier other than 0.
    DWORD HandlingThread() const { return static_cast<DWORD>(SendMessageW(window.GetHWND(), WM_USER, 0, 0)); }

    // Declared before the window, so that messages arriving while the window is destroyed still
    // find the list alive.
    std::vector<UINT> messages;
    CHelperWindowAdapter<WindowOwner, Base> window;
};

// The window of that class among the top-level windows, or with HWND_MESSAGE among the message-only ones alone.
HWND FindByClass(HWND hWnd, HWND hwndParent)
{
    wchar_t className[256] = {};
    GetClassNameW(hWnd, className, std::size(className));
    return FindWindowExW(hwndParent, nullptr, className, nullptr);
}

} // namespace

TEST(RunnableThread, IsHeldUntilAWaitSucceedsAndCanThenStartAgain)
{
    Worker worker;
    EXPECT_FALSE(worker.thread.Wait(0));
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(worker.thread.Start());
        EXPECT_FALSE(worker.thread.Start());
        // A wait that times out must not give the thread up; only the successful one below makes
        // the next Start possible.
        EXPECT_FALSE(worker.thread.Wait(0));
        EXPECT_TRUE(worker.thread.IsRunning());

        worker.mayEnd.Set();
        ASSERT_TRUE(worker.thread.Wait(INFINITE));
        EXPECT_FALSE(worker.thread.IsRunning());
        // The code is what Body returned: its request for a single-threaded apartment was refused,
        // so the thread had already joined the multithreaded one.
        EXPECT_HR(RPC_E_CHANGED_MODE, worker.thread.GetExitCode());
    }
}

TEST(CallQueue, CallsQueuedByACallWaitForTheNextRun)
{
    std::string trace;
    QVFParallel::CQVFCallQueue queue([&] { trace += '!'; });
    queue.QueueCall([&] { queue.QueueCall([&] { trace += 'c'; }); });
    queue.QueueCall([&] { trace += 'b'; });
    queue.ExecuteQueuedCalls();
    // The callback runs at each queueing: twice before the run and once within it, when the first
    // call queues another. That gives three marks ahead of b, while c is left for the next run.
    EXPECT_EQ(trace, "!!!b");
    queue.ExecuteQueuedCalls();
    EXPECT_EQ(trace, "!!!bc");
}

TEST(WindowsVersion, LaterVersionsCountUnlessExact)
{
    EXPECT_TRUE(IsWindowsVista(false));
    EXPECT_FALSE(IsWindowsVista(true));
    // The major number decides first: a system of version 10.0 is later than 5.9 although its
    // minor number is smaller.
    EXPECT_TRUE(IsWindowsVersion(VER_PLATFORM_WIN32_NT, 5, 9, false));
    EXPECT_FALSE(IsWindowsVersion(VER_PLATFORM_WIN32_NT, 99, 0, false));
}

TEST(HelperWindow, HandlesMessagesOnItsCreatorsThreadAndLeavesNoClassBehind)
{
    std::wstring className;
    {
        WindowOwner<CHelperWindow> owner;
        // Never destroyed explicitly, so the class checked after the block must have been
        // unregistered by the destructor.
        WindowOwner<CHelperWindow> other;
        ASSERT_TRUE(owner.window.Create() && other.window.Create());
        className = other.window.GetClassName();
        EXPECT_EQ(owner.HandlingThread(), GetCurrentThreadId());
        EXPECT_FALSE(IsWindowVisible(owner.window.GetHWND()));

        owner.window.Destroy();
        EXPECT_EQ(owner.window.GetHWND(), nullptr);
        EXPECT_EQ(owner.messages.front(), UINT{WM_NCCREATE});
        EXPECT_EQ(owner.messages.back(), UINT{WM_NCDESTROY});
    }
    WNDCLASSW info;
    EXPECT_FALSE(GetClassInfoW(GetModuleHandleW(nullptr), className.c_str(), &info));
}

TEST(HelperWindowWithThread, HandlesMessagesOnItsOwnThreadAndCanBeCreatedAgain)
{
    WindowOwner<CHelperWindowWithThread> owner;
    // Destroying a window that was never created must do no harm.
    owner.window.Destroy();
    for (int round = 0; round < 2; ++round)
    {
        ASSERT_TRUE(owner.window.Create());
        const HWND hWnd = owner.window.GetHWND();
        EXPECT_FALSE(owner.window.Create());
        EXPECT_THAT(owner.HandlingThread(), AllOf(Ne(0u), Ne(GetCurrentThreadId())));

        owner.window.Destroy();
        EXPECT_FALSE(IsWindow(hWnd));
        EXPECT_EQ(owner.window.GetHWND(), nullptr);
    }
}

TEST(HelperWindow, AMessageOnlyOneHasNoPlaceOnTheScreenAndStillTakesMessages)
{
    WindowOwner<CHelperWindow> onScreen;
    WindowOwner<CHelperWindow> local(true);
    WindowOwner<CHelperWindowWithThread> threaded(true);
    ASSERT_TRUE(onScreen.window.Create() && local.window.Create() && threaded.window.Create());

    EXPECT_EQ(FindByClass(onScreen.window.GetHWND(), nullptr), onScreen.window.GetHWND());
    EXPECT_EQ(FindByClass(onScreen.window.GetHWND(), HWND_MESSAGE), nullptr);
    // Both windows were given the same name, so finding each by its class also shows that their
    // class names differ.
    for (const HWND hWnd : {local.window.GetHWND(), threaded.window.GetHWND()})
        EXPECT_EQ(FindByClass(hWnd, HWND_MESSAGE), hWnd);
    EXPECT_EQ(local.HandlingThread(), GetCurrentThreadId());
    EXPECT_THAT(threaded.HandlingThread(), AllOf(Ne(0u), Ne(GetCurrentThreadId())));
}

TEST(HelperWindowWithThread, CanBeDestroyedByTheThreadOfItsParent)
{
    WindowOwner<CHelperWindow> parent;
    WindowOwner<CHelperWindowWithThread> child;
    ASSERT_TRUE(parent.window.Create() && child.window.Create());
    // The style has to be that of a child before SetParent is called, which does not change it
    // itself.
    SetWindowLongW(child.window.GetHWND(), GWL_STYLE, WS_CHILD);
    SetParent(child.window.GetHWND(), parent.window.GetHWND());

    // The parent is told by a message sent to this thread, which is busy in Destroy and runs no
    // message loop. Destroy must therefore let sent messages through while it waits, or both
    // threads would wait for each other.
    child.window.Destroy();
    EXPECT_THAT(parent.messages, Contains(WM_PARENTNOTIFY));
}
