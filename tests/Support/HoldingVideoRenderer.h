// A windowless VMR-9 of a 320 by 240 picture that, once told to, keeps each call that places the picture, moves it to
// another window, sets or reads its aspect ratio mode or copies it out, until the filter is stopped: as a renderer that
// waits for its first picture holds its lock, which only the stop frees.
#pragma once

#include "Support/RecordingFilter.h"

#include <atomic>
#include <functional>
#include <utility>

namespace Support
{
class CHoldingVideoRenderer : public WithInterfaces<CRecordingFilter, IVMRWindowlessControl9>
{
public:
    void HoldPlacements()
    {
        m_stopped.Reset();
        m_held.Reset();
        m_bHolding = true;
    }
    // Switches the picture between 320 by 240 and 640 by 480.
    void ChangePictureSize() { m_nScale = 3 - m_nScale; }
    // False on time-out.
    [[nodiscard]] bool WaitForHeldPlacement() const { return m_held.Wait(kWaitMilliseconds); }
    // Ends the hold without a stop.
    void LetGo() const { m_stopped.Set(); }
    // The next move to another window first calls ON on the caller's thread, before it takes the window: as a renderer
    // whose move sends a message to a window of that thread. Set while no call is under way.
    void CallBackOnNextMove(std::function<void()> on) { m_onMove = std::move(on); }
    // The window that the picture was last moved to.
    HWND ClippingWindow() const { return m_hwndClipping; }

    STDMETHODIMP Stop() override
    {
        const HRESULT hr = CRecordingFilter::Stop();
        m_stopped.Set();
        return hr;
    }

    STDMETHODIMP GetNativeVideoSize(LONG* plWidth, LONG* plHeight, LONG* plAspectX, LONG* plAspectY) override
    {
        const LONG nScale = m_nScale;
        for (auto [pValue, value] :
             {std::pair{plWidth, 320 * nScale}, {plHeight, 240 * nScale}, {plAspectX, 4L}, {plAspectY, 3L}})
        {
            if (pValue)
                *pValue = value;
        }
        return S_OK;
    }

    STDMETHODIMP SetVideoPosition(const RECT*, const RECT*) override { return Hold(); }
    STDMETHODIMP SetAspectRatioMode(DWORD) override { return Hold(); }
    STDMETHODIMP SetVideoClippingWindow(HWND hwnd) override
    {
        if (const std::function<void()> on = std::exchange(m_onMove, nullptr))
            on();
        m_hwndClipping = hwnd;
        return Hold();
    }
    STDMETHODIMP GetAspectRatioMode(DWORD* pdwMode) override
    {
        if (pdwMode)
            *pdwMode = VMR9ARMode_LetterBox;
        return Hold();
    }
    STDMETHODIMP GetCurrentImage(BYTE** ppDib) override
    {
        if (ppDib)
            *ppDib = nullptr;
        return FAILED(Hold()) ? E_FAIL : E_NOTIMPL; // No picture has come.
    }

    UNUSED_METHOD(GetMinIdealVideoSize, LONG*, LONG*)
    UNUSED_METHOD(GetMaxIdealVideoSize, LONG*, LONG*)
    UNUSED_METHOD(GetVideoPosition, RECT*, RECT*)
    UNUSED_METHOD(RepaintVideo, HWND, HDC)
    UNUSED_METHOD(DisplayModeChanged)
    UNUSED_METHOD(SetBorderColor, COLORREF)
    UNUSED_METHOD(GetBorderColor, COLORREF*)

private:
    static constexpr DWORD kWaitMilliseconds = static_cast<DWORD>(kTimeout.count());

    HRESULT Hold() const
    {
        if (!m_bHolding)
            return S_OK;
        m_held.Set();
        return m_stopped.Wait(2 * kWaitMilliseconds) ? S_OK : E_FAIL;
    }

    std::atomic<bool> m_bHolding = false;
    std::atomic<LONG> m_nScale = 1;
    std::function<void()> m_onMove;
    std::atomic<HWND> m_hwndClipping = nullptr;
    const CEvent m_held{CEvent::ManualReset, false};
    const CEvent m_stopped{CEvent::ManualReset, false};
};
} // namespace Support
