// A hidden window on the thread that creates it, and the adapter that makes an owner's member function the window
// procedure of such a window.
#pragma once

#include "Platform/Com/Win32.h"

#include <atomic>
#include <string>

class CHelperWindow
{
public:
    // A message-only window has no place on the screen, and the thread that makes it needs no display of its own.
    explicit CHelperWindow(std::wstring name, bool messageOnly = false)
        : m_name(std::move(name)), m_messageOnly(messageOnly)
    {
    }
    CHelperWindow(const CHelperWindow&) = delete;
    CHelperWindow& operator=(const CHelperWindow&) = delete;
    virtual ~CHelperWindow();

    bool Create();
    // Only the thread that created the window can destroy it.
    void Destroy();

    // Null while there is no window. Any thread may ask.
    HWND GetHWND() const { return m_hWnd; }
    // Each object has a window class of its own.
    std::wstring GetClassName() const;

    virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) = 0;

private:
    bool RegisterWindowClass();
    static LRESULT CALLBACK StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    const std::wstring m_name;
    const bool m_messageOnly;
    std::atomic<HWND> m_hWnd = nullptr;
    ATOM m_classAtom = 0;
};

template <class Owner>
using OwnerWindowProc = LRESULT (Owner::*)(HWND, UINT, WPARAM, LPARAM);

// Base is CHelperWindow or CHelperWindowWithThread. The owner passes on to DefWindowProcW what it does not handle.
template <class Owner, class Base>
class CHelperWindowAdapter;

template <class Owner>
class CHelperWindowAdapter<Owner, CHelperWindow> : public CHelperWindow
{
public:
    CHelperWindowAdapter(std::wstring name, Owner* pOwner, OwnerWindowProc<Owner> procedure, bool messageOnly = false)
        : CHelperWindow(std::move(name), messageOnly), m_pOwner(pOwner), m_procedure(procedure)
    {
    }

    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override
    {
        return (m_pOwner->*m_procedure)(GetHWND(), message, wParam, lParam);
    }

private:
    Owner* const m_pOwner;
    const OwnerWindowProc<Owner> m_procedure;
};
