// Stands in for the outside Audio CD navigator: a disc of three tracks that changes track only when the test says so.
#pragma once

#include "Outside/AudioCDNavigator.h"
#include "Outside/AudioCDNavigatorText.h"
#include "Outside/NavigatorClasses.h"
#include "Support/FakeNavigator.h"

#include <dvdevcod.h>

namespace Support
{
// Commands are only recorded and questions are answered from the members and the table of tracks,
// so SelectTrack alone does not change what GetCurrentTrack tells. Tracks count from 0.
class CFakeAudioCDNavigator : public WithInterfaces<CFakeNavigator, IAudioCDNavigatorAllow, IAudioCDNavigatorControl,
                                                    IAudioCDNavigatorStatus, IAudioCDNavigatorText>
{
public:
    CFakeAudioCDNavigator() : WithInterfaces(CLSID_KyAudioCDNavigator, std::vector{Output::Audio}) {}

    // The track is stored before the event goes out, so that whoever asks for the current track in
    // answer to the event already gets the new one.
    void StartTrack(long lTrack)
    {
        m_lTrack = lTrack;
        Raise(EC_DVD_CHAPTER_START, lTrack);
    }

    STDMETHODIMP AllowNonStandardAudioCDs(BOOL bAllow) override { return Record("AllowNonStandardAudioCDs", bAllow); }

    STDMETHODIMP OpenDisc(BSTR bstrUri) override { return Record("OpenDisc", Narrow(BstrView(bstrUri))); }
    STDMETHODIMP SelectTrack(long lTrack) override { return Record("SelectTrack", lTrack); }
    // Moves the position that GetDiscPosition tells, whatever Record answers. The track stays as
    // it is, even when the position lies in another one.
    STDMETHODIMP Seek(long lSeconds) override
    {
        m_lPosition = lSeconds;
        return Record("Seek", lSeconds);
    }

    STDMETHODIMP GetTrackCount(long* plCount) override { return Tell("GetTrackCount", std::ssize(kTracks), plCount); }
    STDMETHODIMP GetCurrentTrack(long* plTrack) override { return Tell("GetCurrentTrack", m_lTrack, plTrack); }
    STDMETHODIMP GetDiscPosition(long* plSeconds) override { return Tell("GetDiscPosition", m_lPosition, plSeconds); }
    // The sum of the three tracks, 245 + 500 + 700 seconds: it must change along with the table.
    STDMETHODIMP GetDiscDuration(long* plSeconds) override { return Tell("GetDiscDuration", 1445, plSeconds); }
    STDMETHODIMP GetTrackDuration(long lTrack, long* plSeconds) override
    {
        return Tell("GetTrackDuration", kTracks[lTrack].lSeconds, plSeconds);
    }

    STDMETHODIMP GetDiscTitle(WCHAR* pszText, long* plLength) override { return Give(L"Album", pszText, plLength); }
    STDMETHODIMP GetDiscCreator(WCHAR* pszText, long* plLength) override { return Give(L"Band", pszText, plLength); }
    STDMETHODIMP GetTrackTitle(long lTrack, WCHAR* pszText, long* plLength) override
    {
        // Refuses -1, which is the current track until the first StartTrack.
        return lTrack < 0 ? E_INVALIDARG : Give(kTracks[lTrack].title, pszText, plLength);
    }
    STDMETHODIMP GetTrackCreator(long lTrack, WCHAR* pszText, long* plLength) override
    {
        return lTrack < 0 ? E_INVALIDARG : Give(kTracks[lTrack].creator, pszText, plLength);
    }

    UNUSED_METHOD(Reserved1)
    UNUSED_METHOD(Reserved2)
    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved5)

private:
    struct Track
    {
        std::wstring_view creator;
        std::wstring_view title;
        long lSeconds;
    };
    // The second track has no creator: its text comes back empty, with length 0 and S_OK.
    static constexpr Track kTracks[] = {{L"Ann", L"First", 245}, {L"", L"Second", 500}, {L"Cy", L"Third", 700}};

    // On entry *plLength is the room in characters, with the terminator; on return it is the
    // length without it. A longer text is cut: "First" with room for 4 gives "Fir" and 3.
    static HRESULT Give(std::wstring_view text, WCHAR* pszText, long* plLength)
    {
        *plLength = static_cast<long>(text.copy(pszText, *plLength - 1));
        pszText[*plLength] = L'\0';
        return S_OK;
    }

    // Atomic, so that a test can start a track while another thread asks for it.
    std::atomic<long> m_lTrack = -1;
    std::atomic<long> m_lPosition = 0;
};
} // namespace Support
