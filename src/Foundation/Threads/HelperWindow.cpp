#include "Foundation/Threads/HelperWindow.h"

#include "Platform/Com/Errors.h"
#include "RuntimeLogger/Log.h"

CHelperWindow::~CHelperWindow()
{
    // A window that its owner left behind must not call into a destroyed object.
    if (const HWND hWnd = m_hWnd)
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, 0);
    Destroy();
    if (m_classAtom)
        UnregisterClassW(MAKEINTATOM(m_classAtom), nullptr);
}

bool CHelperWindow::Create()
{
    if (m_hWnd)
        return true;
    if (!m_classAtom && !RegisterWindowClass())
        return false;
    m_hWnd = CreateWindowExW(0, GetClassName().c_str(), m_name.c_str(), 0, 0, 0, 1, 1,
                             m_messageOnly ? HWND_MESSAGE : nullptr, nullptr, nullptr, this);
    return m_hWnd != nullptr;
}

void CHelperWindow::Destroy()
{
    if (const HWND hWnd = m_hWnd)
        DestroyWindow(hWnd);
    m_hWnd = nullptr;
}

std::wstring CHelperWindow::GetClassName() const
{
    return FormatToWString(L"HelperWindow_%Ix", this);
}

bool CHelperWindow::RegisterWindowClass()
{
    const std::wstring className = GetClassName();
    const WNDCLASSW windowClass = {.style = CS_DBLCLKS,
                                   .lpfnWndProc = &StaticWindowProc,
                                   .hCursor = LoadCursorW(nullptr, IDC_ARROW),
                                   .lpszClassName = className.c_str()};
    m_classAtom = RegisterClassW(&windowClass);
    return m_classAtom != 0;
}

LRESULT CALLBACK CHelperWindow::StaticWindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
try
{
    if (message == WM_NCCREATE)
    {
        auto* pCreated = static_cast<CHelperWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        pCreated->m_hWnd = hWnd;
        SetWindowLongPtrW(hWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(pCreated));
    }

    auto* pWindow = reinterpret_cast<CHelperWindow*>(GetWindowLongPtrW(hWnd, GWLP_USERDATA));
    if (!pWindow)
        return DefWindowProcW(hWnd, message, wParam, lParam);

    const LRESULT result = pWindow->HandleMessage(message, wParam, lParam);
    if (message == WM_NCDESTROY)
        pWindow->m_hWnd = nullptr;
    return result;
}
catch (...)
{
    QV_LOG_IF_FAILED(HResultFromCaughtException());
    return 0;
}
