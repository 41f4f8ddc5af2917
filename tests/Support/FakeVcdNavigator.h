// Stands in for the outside Video CD navigator: a disc of four video tracks with two audio streams. It also plays the
// sound filter that stretches time.
#pragma once

#include "Outside/NavigatorClasses.h"
#include "Outside/RateControl.h"
#include "Outside/VcdNavigator.h"
#include "Support/FakeNavigator.h"

namespace Support
{
// Commands go to Record with their name and arguments, questions to Tell with the answer to give.
// A command that a later question depends on stores its value first: after PlayAtTime(5000),
// GetCurrentTrackTime tells 5000.
class CFakeVcdNavigator
    : public WithInterfaces<WithNavigatorControl<CFakeNavigator, IVcd20Control>, IVcd20Info, ITimeStretch>
{
public:
    static constexpr long kMenu = 0;

    CFakeVcdNavigator() : WithInterfaces(CLSID_KyVcdNavigator, std::vector{Output::Video, Output::Audio}) {}

    // Compared exactly, upper and lower case included, with the path given to Open.
    std::wstring acceptedPath; // Any, when empty.
    // As GetCurrentTrack tells it, one lower than the number that PlayTrack takes. Public, like
    // linkFlags, so that a test can change it without a command.
    std::atomic<long> track = 1;
    std::atomic<DWORD> linkFlags = 0;

    STDMETHODIMP ShowMenu(VCD_MENU_COMMAND eCommand, long lButton) override
    {
        return Record("ShowMenu", eCommand, lButton);
    }
    STDMETHODIMP Pause(BOOL bPause) override { return Record("Pause", bPause); }
    STDMETHODIMP PlayForward(double dblRate) override { return Record("PlayForward", dblRate); }
    STDMETHODIMP PlayBackward(double dblRate) override { return Record("PlayBackward", dblRate); }
    STDMETHODIMP PlayAtTime(DWORD dwMilliseconds) override
    {
        // The position does not advance by itself; it stays at this value until the next
        // PlayAtTime.
        m_dwPosition = dwMilliseconds;
        return Record("PlayAtTime", dwMilliseconds);
    }
    STDMETHODIMP ActivateAtPosition(POINT pt) override { return Record("ActivateAtPosition", pt.x, pt.y); }
    STDMETHODIMP SelectAtPosition(POINT pt) override { return Record("SelectAtPosition", pt.x, pt.y); }
    STDMETHODIMP Open(BSTR bstrPath) override
    {
        // Recorded before the path is judged, so a refused Open also shows up among the recorded
        // calls.
        const HRESULT hr = Record("Open", Narrow(BstrView(bstrPath)));
        return acceptedPath.empty() || acceptedPath == bstrPath ? hr : STG_E_PATHNOTFOUND;
    }
    STDMETHODIMP SelectAudioStream(long lStream) override
    {
        m_lAudioStream = lStream;
        return Record("SelectAudioStream", lStream);
    }
    STDMETHODIMP PlayTrack(long lDiscTrack) override
    {
        // PlayTrack counts the tracks of the disc, where the first video track comes second, after
        // the data track: PlayTrack(2) makes track 1 the current one.
        track = lDiscTrack - 1;
        return Record("PlayTrack", lDiscTrack);
    }

    STDMETHODIMP GetTrackCount(long* plCount) override { return Tell("GetTrackCount", 4, plCount); }
    STDMETHODIMP GetCurrentTrack(long* plTrack) override { return Tell("GetCurrentTrack", track, plTrack); }
    // The same length for whichever track is current.
    STDMETHODIMP GetTotalTrackTime(DWORD* pdwTime) override { return Tell("GetTotalTrackTime", 60'000, pdwTime); }
    STDMETHODIMP GetCurrentTrackTime(DWORD* pdwTime) override
    {
        return Tell("GetCurrentTrackTime", m_dwPosition, pdwTime);
    }
    STDMETHODIMP GetAudioStreamInfo(long* plCount, long* plCurrent) override
    {
        *plCurrent = m_lAudioStream;
        // Tell takes a single answer, so the current stream is written directly and the count goes
        // through Tell. GetSelectionListInfo divides its two answers the same way.
        return Tell("GetAudioStreamInfo", 2, plCount);
    }
    STDMETHODIMP IsHighlightSupported(BOOL* pbIs) override { return Tell("IsHighlightSupported", TRUE, pbIs); }
    STDMETHODIMP GetSelectionListInfo(DWORD* pdwLinkFlags, BYTE* pnSelections) override
    {
        *pnSelections = 5;
        return Tell("GetSelectionListInfo", linkFlags, pdwLinkFlags);
    }

    STDMETHODIMP SetSpeed(float fSpeed) override { return Record("SetSpeed", fSpeed); }

    UNUSED_METHOD(GetSpeed, float*)
    UNUSED_METHOD(Reserved1)
    UNUSED_METHOD(Reserved6)
    UNUSED_METHOD(Reserved11)

private:
    // Atomic, as are the other values that commands change, so that one thread can ask while
    // another commands.
    std::atomic<DWORD> m_dwPosition = 0;
    std::atomic<long> m_lAudioStream = 0;
};
} // namespace Support
