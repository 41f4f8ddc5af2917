// A host that plays a DVD folder through the fake navigator.
#pragma once

#include "Public/ContentHandler.h"
#include "Support/FakeDvdNavigator.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/TestWindow.h"

#include <dvdevcod.h>

namespace Support
{
using Calls = std::vector<std::string>;
using Names = std::vector<std::wstring>;

class DvdFixture : public testing::Test
{
protected:
    HRESULT Open() { return m_player.Open(DiscFolderSource(TempDir(), QVPC_DISC_DVD_VIDEO), m_window.Handle()); }

    // Plays in the domain, and forgets the calls and signals that led there.
    void Start(DVD_DOMAIN eDomain = DVD_DOMAIN_Title)
    {
        ASSERT_OK(Open());
        ASSERT_OK(Playback()->Play());
        SignalsOf(EC_DVD_DOMAIN_CHANGE, eDomain);
        m_navigator->TakeCalls();
    }

    // The signals since the last time, once every event raised so far is handled. An event with a signal that no other
    // has marks the end.
    Names TakeSignals()
    {
        const wchar_t* const pszEnd = QVPC::Signal::UpdateAvailableSubpictureStreams;
        m_navigator->Raise(EC_DVD_SUBPICTURE_STREAM_CHANGE);
        EXPECT_TRUE(m_player.Events().WaitFor(pszEnd));
        Names names = m_player.Events().Names();
        m_player.Events().Clear();
        std::erase(names, pszEnd);
        return names;
    }

    Names SignalsOf(long code, LONG_PTR parameter = 0)
    {
        TakeSignals();
        m_navigator->Raise(code, parameter);
        return TakeSignals();
    }

    CComPtr<IQVPCRTPlayback> Playback() const { return m_player.Control<IQVPCRTPlayback>(); }
    bool IsPlaying() const { return ValueOf(Playback(), &IQVPCRTPlayback::IsPlaying); }

    const ScopedNavigator<CFakeDvdNavigator> m_navigator;
    const TestWindow m_window;
    Player m_player;
};
} // namespace Support
