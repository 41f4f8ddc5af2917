// A windowless VMR-9 of a 320 by 240 picture that, once told to, keeps each call that places the picture, moves it to
// another window, sets or reads its aspect ratio mode or copies it out, until the filter is stopped: as a renderer that
// waits for its first picture holds its lock, which only the stop frees.
#pragma once

#include "Support/RecordingFilter.h"

#include <array>
#include <atomic>
#include <functional>
#include <mutex>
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
    enum class Call
    {
        Move,
        Position,
        AspectRatioMode,
    };
    // The next such call first calls ON on the caller's thread, before it takes what it was given: as a renderer whose
    // call sends a message to a window of that thread. Set while no call is under way.
    void CallBackOnNext(Call call, std::function<void()> on) { m_callBacks[static_cast<size_t>(call)] = std::move(on); }
    // What the picture was last given.
    HWND ClippingWindow() const { return m_hwndClipping; }
    RECT Destination() const
    {
        const std::scoped_lock lock(m_lock);
        return m_rcDestination;
    }
    DWORD AspectRatioMode() const { return m_dwAspectRatioMode; }
    // A failure here has every aspect ratio mode refused, and keeps the last one taken.
    void RefuseModes(HRESULT hr) { m_hrModes = hr; }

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

    STDMETHODIMP SetVideoPosition(const RECT*, const RECT* prcDestination) override
    {
        CallBack(Call::Position);
        if (prcDestination)
        {
            const std::scoped_lock lock(m_lock);
            m_rcDestination = *prcDestination;
        }
        return Hold();
    }
    STDMETHODIMP SetAspectRatioMode(DWORD dwMode) override
    {
        CallBack(Call::AspectRatioMode);
        if (const HRESULT hr = m_hrModes; FAILED(hr))
            return hr;
        m_dwAspectRatioMode = dwMode;
        return Hold();
    }
    STDMETHODIMP SetVideoClippingWindow(HWND hwnd) override
    {
        CallBack(Call::Move);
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

    void CallBack(Call call)
    {
        if (const std::function<void()> on = std::exchange(m_callBacks[static_cast<size_t>(call)], nullptr))
            on();
    }

    HRESULT Hold() const
    {
        if (!m_bHolding)
            return S_OK;
        m_held.Set();
        return m_stopped.Wait(2 * kWaitMilliseconds) ? S_OK : E_FAIL;
    }

    std::atomic<bool> m_bHolding = false;
    std::atomic<LONG> m_nScale = 1;
    std::array<std::function<void()>, 3> m_callBacks;
    std::atomic<HWND> m_hwndClipping = nullptr;
    std::atomic<DWORD> m_dwAspectRatioMode = 0;
    std::atomic<HRESULT> m_hrModes = S_OK;
    mutable std::mutex m_lock;
    RECT m_rcDestination{};
    const CEvent m_held{CEvent::ManualReset, false};
    const CEvent m_stopped{CEvent::ManualReset, false};
};
} // namespace Support
