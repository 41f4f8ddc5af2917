// A windowless VMR-9 of a 320 by 240 picture that, once told to, keeps each call that places the picture, moves it to
// another window, sets or reads its aspect ratio mode or copies it out, or else each question of the picture's size,
// until the filter is stopped: as a renderer that waits for its first picture holds its lock, which only the stop
// frees. Each hold stands alone: a call that began under an earlier one, which a stop has let go, is not kept by the
// next, and tells nothing of it; a new hold lets go of what an earlier one still keeps. It holds a lock of its own
// through each call that places the picture, moves it, sets or reads its mode, repaints it or tells its native size,
// also while that call calls back on the caller's thread. It tells the size both through its windowless control and
// through IBasicVideo2, which the graph also hands on to it. With its windowless control hidden, it is a windowed
// renderer, whose IVideoWindow, also reached through the graph, takes an owner (a move, kept as the placements are) and
// a window style, state and position.
#pragma once

#include "Support/BasicVideo.h"
#include "Support/RecordingFilter.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Support
{
class CHoldingVideoRenderer : public WithInterfaces<CRecordingFilter, IVMRWindowlessControl9, IBasicVideo2, IVideoWindow>
{
public:
    // Hides the windowless control: from then on the renderer has a window of its own. Before the graph is built.
    void BeWindowed() { Hide<IVMRWindowlessControl9>(); }
    void HoldPlacements() { StartHolding({.bPlacements = true}); }
    // IBasicVideo2's questions of the size and the proportions, and not the placements.
    void HoldSizeQuestions() { StartHolding({.bSizes = true}); }
    // Only the next of those questions, on whichever thread asks it.
    void HoldNextSizeQuestion() { StartHolding({.bNextSize = true}); }
    // Switches the picture between 320 by 240 and 640 by 480.
    void ChangePictureSize() { m_nScale = 3 - m_nScale; }
    // Whether a call is kept by the hold armed last; false on time-out.
    [[nodiscard]] bool WaitForHeldPlacement() const { return CurrentHold()->held.Wait(kWaitMilliseconds); }
    // Whether a call of the thread THREADID is kept by the hold armed last.
    [[nodiscard]] bool HoldsCallOf(DWORD threadId) const
    {
        const std::scoped_lock lock(m_holdLock);
        return std::find(m_pHolding->threads.begin(), m_pHolding->threads.end(), threadId) != m_pHolding->threads.end();
    }
    // Ends the hold without a stop.
    void LetGo() const { CurrentHold()->stopped.Set(); }
    enum class Call
    {
        Move,
        Position,
        AspectRatioMode,
        Repaint,
    };
    // The next such call first calls ON on the caller's thread, before it takes what it was given: as a renderer whose
    // call sends a message to a window of that thread. Set while no call is under way.
    void CallBackOnNext(Call call, std::function<void()> on) { m_callBacks[static_cast<size_t>(call)] = std::move(on); }
    // What the picture was last given.
    HWND ClippingWindow() const { return m_hwndClipping; }
    HWND Owner() const { return m_hwndOwner; }
    RECT Destination() const
    {
        const std::scoped_lock lock(m_lock);
        return m_rcDestination;
    }
    DWORD AspectRatioMode() const { return m_dwAspectRatioMode; }
    // The repaints asked for, counted before the renderer's lock is taken, and those made.
    unsigned RepaintsAsked() const { return m_nRepaintsAsked; }
    unsigned Repaints() const { return m_nRepaints; }
    // A failure here has every aspect ratio mode refused, and keeps the last one taken.
    void RefuseModes(HRESULT hr) { m_hrModes = hr; }

    STDMETHODIMP Stop() override
    {
        const HRESULT hr = CRecordingFilter::Stop();
        CurrentHold()->stopped.Set();
        return hr;
    }

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override
    {
        // The graph hands IBasicVideo's calls to the first filter that offers that interface.
        if (iid == IID_IBasicVideo)
            return WithInterfaces::NonDelegatingQueryInterface(IID_IBasicVideo2, ppObject);
        return WithInterfaces::NonDelegatingQueryInterface(iid, ppObject);
    }

    STDMETHODIMP GetVideoSize(LONG* plWidth, LONG* plHeight) override
    {
        GetNativeVideoSize(plWidth, plHeight, nullptr, nullptr);
        return Hold(Kind::Size);
    }
    STDMETHODIMP GetPreferredAspectRatio(LONG* plAspectX, LONG* plAspectY) override
    {
        GetNativeVideoSize(nullptr, nullptr, plAspectX, plAspectY);
        return Hold(Kind::Size);
    }
    // The picture is copied out through the windowless control only.
    STDMETHODIMP GetCurrentImage(LONG*, LONG*) override { return E_NOTIMPL; }
    UNUSED_BASIC_VIDEO_METHODS

    STDMETHODIMP GetNativeVideoSize(LONG* plWidth, LONG* plHeight, LONG* plAspectX, LONG* plAspectY) override
    {
        const std::scoped_lock call(m_callLock);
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
        const std::scoped_lock call(m_callLock);
        CallBack(Call::Position);
        if (prcDestination)
        {
            const std::scoped_lock lock(m_lock);
            m_rcDestination = *prcDestination;
        }
        return Hold(Kind::Placement);
    }
    STDMETHODIMP SetAspectRatioMode(DWORD dwMode) override
    {
        const std::scoped_lock call(m_callLock);
        CallBack(Call::AspectRatioMode);
        if (const HRESULT hr = m_hrModes; FAILED(hr))
            return hr;
        m_dwAspectRatioMode = dwMode;
        return Hold(Kind::Placement);
    }
    STDMETHODIMP SetVideoClippingWindow(HWND hwnd) override
    {
        const std::scoped_lock call(m_callLock);
        CallBack(Call::Move);
        m_hwndClipping = hwnd;
        return Hold(Kind::Placement);
    }
    STDMETHODIMP GetAspectRatioMode(DWORD* pdwMode) override
    {
        const std::scoped_lock call(m_callLock);
        if (pdwMode)
            *pdwMode = m_dwAspectRatioMode;
        return Hold(Kind::Placement);
    }
    STDMETHODIMP GetCurrentImage(BYTE** ppDib) override
    {
        if (ppDib)
            *ppDib = nullptr;
        return FAILED(Hold(Kind::Placement)) ? E_FAIL : E_NOTIMPL; // No picture has come.
    }

    UNUSED_METHOD(GetMinIdealVideoSize, LONG*, LONG*)
    UNUSED_METHOD(GetMaxIdealVideoSize, LONG*, LONG*)
    UNUSED_METHOD(GetVideoPosition, RECT*, RECT*)
    STDMETHODIMP RepaintVideo(HWND, HDC) override
    {
        ++m_nRepaintsAsked;
        const std::scoped_lock call(m_callLock);
        CallBack(Call::Repaint);
        ++m_nRepaints;
        return S_OK;
    }
    UNUSED_METHOD(DisplayModeChanged)
    UNUSED_METHOD(SetBorderColor, COLORREF)
    UNUSED_METHOD(GetBorderColor, COLORREF*)

    STDMETHODIMP put_Owner(OAHWND owner) override
    {
        const std::scoped_lock call(m_callLock);
        m_hwndOwner = reinterpret_cast<HWND>(owner);
        return Hold(Kind::Placement);
    }
    STDMETHODIMP get_Owner(OAHWND* pOwner) override { return ReturnValue(pOwner, reinterpret_cast<OAHWND>(Owner())); }
    STDMETHODIMP put_WindowStyle(long lStyle) override { return ReturnValue(&m_lWindowStyle, lStyle); }
    STDMETHODIMP get_WindowStyle(long* plStyle) override { return ReturnValue(plStyle, m_lWindowStyle.load()); }
    STDMETHODIMP put_WindowState(long) override { return S_OK; }
    STDMETHODIMP put_AutoShow(long) override { return S_OK; }
    STDMETHODIMP put_MessageDrain(OAHWND) override { return S_OK; }
    STDMETHODIMP SetWindowPosition(long, long, long, long) override { return S_OK; }
    UNUSED_METHOD(put_Caption, BSTR)
    UNUSED_METHOD(get_Caption, BSTR*)
    UNUSED_METHOD(put_WindowStyleEx, long)
    UNUSED_METHOD(get_WindowStyleEx, long*)
    UNUSED_METHOD(get_AutoShow, long*)
    UNUSED_METHOD(get_WindowState, long*)
    UNUSED_METHOD(put_BackgroundPalette, long)
    UNUSED_METHOD(get_BackgroundPalette, long*)
    UNUSED_METHOD(put_Visible, long)
    UNUSED_METHOD(get_Visible, long*)
    UNUSED_METHOD(put_Left, long)
    UNUSED_METHOD(get_Left, long*)
    UNUSED_METHOD(put_Width, long)
    UNUSED_METHOD(get_Width, long*)
    UNUSED_METHOD(put_Top, long)
    UNUSED_METHOD(get_Top, long*)
    UNUSED_METHOD(put_Height, long)
    UNUSED_METHOD(get_Height, long*)
    UNUSED_METHOD(get_MessageDrain, OAHWND*)
    UNUSED_METHOD(get_BorderColor, long*)
    UNUSED_METHOD(put_BorderColor, long)
    UNUSED_METHOD(get_FullScreenMode, long*)
    UNUSED_METHOD(put_FullScreenMode, long)
    UNUSED_METHOD(SetWindowForeground, long)
    UNUSED_METHOD(NotifyOwnerMessage, OAHWND, long, LONG_PTR, LONG_PTR)
    UNUSED_METHOD(GetWindowPosition, long*, long*, long*, long*)
    UNUSED_METHOD(GetMinIdealImageSize, long*, long*)
    UNUSED_METHOD(GetMaxIdealImageSize, long*, long*)
    UNUSED_METHOD(GetRestorePosition, long*, long*, long*, long*)
    UNUSED_METHOD(HideCursor, long)
    UNUSED_METHOD(IsCursorHidden, long*)

private:
    static constexpr DWORD kWaitMilliseconds = static_cast<DWORD>(kTimeout.count());

    void CallBack(Call call)
    {
        if (const std::function<void()> on = std::exchange(m_callBacks[static_cast<size_t>(call)], nullptr))
            on();
    }

    // What a hold keeps.
    struct Holds
    {
        bool bPlacements = false;
        bool bSizes = false;
        bool bNextSize = false;
    };
    // One hold, with events of its own, so that a call that began under another neither waits for this one's stop nor
    // has its signal wiped out when this one is armed.
    struct Holding
    {
        explicit Holding(Holds holds) : what(holds) {}
        Holds what;                // Under m_holdLock.
        std::vector<DWORD> threads; // Those whose calls it keeps, under m_holdLock.
        const CEvent held{CEvent::ManualReset, false};
        const CEvent stopped{CEvent::ManualReset, false};
    };
    enum class Kind
    {
        Placement,
        Size,
    };

    void StartHolding(Holds holds)
    {
        auto pHolding = std::make_shared<Holding>(holds);
        const std::scoped_lock lock(m_holdLock);
        m_pHolding.swap(pHolding);
        pHolding->stopped.Set();
    }

    std::shared_ptr<Holding> CurrentHold() const
    {
        const std::scoped_lock lock(m_holdLock);
        return m_pHolding;
    }

    HRESULT Hold(Kind kind) const
    {
        std::shared_ptr<Holding> pHolding;
        {
            // Whether to hold and the hold's events are read at once, and the call is counted as held before a new
            // hold can be armed.
            const std::scoped_lock lock(m_holdLock);
            Holds& what = m_pHolding->what;
            const bool bHold =
                kind == Kind::Placement ? what.bPlacements : what.bSizes || std::exchange(what.bNextSize, false);
            if (!bHold)
                return S_OK;
            pHolding = m_pHolding;
            pHolding->threads.push_back(GetCurrentThreadId());
            pHolding->held.Set();
        }
        return pHolding->stopped.Wait(2 * kWaitMilliseconds) ? S_OK : E_FAIL;
    }

    mutable std::mutex m_holdLock; // A leaf.
    std::shared_ptr<Holding> m_pHolding = std::make_shared<Holding>(Holds{});
    std::atomic<LONG> m_nScale = 1;
    std::array<std::function<void()>, 4> m_callBacks;
    std::atomic<HWND> m_hwndClipping = nullptr;
    std::atomic<HWND> m_hwndOwner = nullptr;
    std::atomic<long> m_lWindowStyle = WS_OVERLAPPEDWINDOW;
    std::atomic<DWORD> m_dwAspectRatioMode = VMR9ARMode_LetterBox;
    std::atomic<HRESULT> m_hrModes = S_OK;
    std::atomic<unsigned> m_nRepaintsAsked = 0;
    std::atomic<unsigned> m_nRepaints = 0;
    std::recursive_mutex m_callLock; // As a renderer's own lock.
    mutable std::mutex m_lock;
    RECT m_rcDestination{};
};
} // namespace Support
