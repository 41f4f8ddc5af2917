// A hidden window that runs one action on the thread that made it, whichever thread asks.
#pragma once

#include "Platform/Com/Win32.h"

#include <functional>
#include <memory>

namespace Demultiplexer
{
class CFilterWnd
{
public:
    explicit CFilterWnd(std::function<void()> action);
    CFilterWnd(const CFilterWnd&) = delete;
    CFilterWnd& operator=(const CFilterWnd&) = delete;

    // On any thread. Waits for an action in progress, but not for the window's thread to close the window.
    ~CFilterWnd();

    // False when the message cannot be posted, as after the window's thread has ended.
    bool PostAction() const;

private:
    struct Link;

    static LRESULT CALLBACK WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);

    const std::shared_ptr<Link> m_pLink;
    const HWND m_hWnd;
};
} // namespace Demultiplexer
