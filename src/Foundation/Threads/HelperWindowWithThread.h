// A hidden window with a thread and message loop of its own, so that it works whatever its owner's threads are doing.
#pragma once

#include "Foundation/Threads/HelperWindow.h"
#include "Foundation/Threads/RunnableThread.h"

// Create and Destroy wait for the window's thread, so the window procedure must call neither.
class CHelperWindowWithThread
{
public:
    // See CHelperWindow for a message-only window.
    explicit CHelperWindowWithThread(std::wstring name, bool messageOnly = false)
        : m_name(std::move(name)), m_messageOnly(messageOnly)
    {
    }
    virtual ~CHelperWindowWithThread();

    // Whether the thread was started: false when it already runs.
    bool Create();
    void Destroy();

    // Null while there is no window. Takes no lock, so the window procedure may ask too.
    HWND GetHWND() const { return m_hWnd; }

    // Runs on the window's thread, in the multithreaded apartment.
    virtual LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

private:
    DWORD MessageLoopThread();

    CComThreadRunnableAdapter<CHelperWindowWithThread> m_runnable{this, &CHelperWindowWithThread::MessageLoopThread};
    CRunnableThread m_thread{&m_runnable, "Helper Window Message Loop Thread"};
    CEvent m_windowReady;
    std::recursive_mutex m_lock; // Serialises Create and Destroy.
    std::atomic<HWND> m_hWnd = nullptr;
    const std::wstring m_name;
    const bool m_messageOnly;
};

template <class Owner>
class CHelperWindowAdapter<Owner, CHelperWindowWithThread> : public CHelperWindowWithThread
{
public:
    CHelperWindowAdapter(std::wstring name, Owner* pOwner, OwnerWindowProc<Owner> procedure, bool messageOnly = false)
        : CHelperWindowWithThread(std::move(name), messageOnly), m_pOwner(pOwner), m_procedure(procedure)
    {
    }

    // The owner is half destroyed by now, so it does not get the window's last messages.
    ~CHelperWindowAdapter() override
    {
        m_pOwner = nullptr;
        Destroy();
    }

    LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam) override
    {
        Owner* pOwner = m_pOwner;
        return pOwner ? (pOwner->*m_procedure)(hWnd, message, wParam, lParam)
                      : DefWindowProcW(hWnd, message, wParam, lParam);
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam)
    {
        return WindowProc(GetHWND(), message, wParam, lParam);
    }

private:
    std::atomic<Owner*> m_pOwner;
    const OwnerWindowProc<Owner> m_procedure;
};
