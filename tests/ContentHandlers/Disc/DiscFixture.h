// A host that plays a disc folder through a fake navigator.
#pragma once

#include "Public/ElementSelection.h"
#include "Public/Ids/ElementSelections.h"
#include "Support/FakeNavigator.h"
#include "Support/Media.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/TestWindow.h"

namespace Support
{
using Calls = std::vector<std::string>;
using Names = std::vector<std::wstring>;

// Kinds of disc differ only in the fake navigator and the disc type that a test names here.
template <class Navigator, LONG kDiscType>
class DiscFixture : public testing::Test
{
protected:
    HRESULT Open() { return m_player.Open(DiscFolderSource(TempDir(), kDiscType), m_window.Handle()); }

    CComPtr<IQVPCRTPlayback> Playback() const { return m_player.Control<IQVPCRTPlayback>(); }
    CComPtr<IQVPCRTSeeking> Seeking() const { return m_player.Control<IQVPCRTSeeking>(); }
    CComPtr<IQVPCRTItemStep> Step() const { return m_player.Control<IQVPCRTItemStep>(); }
    CComPtr<IQVPCRTElementSelection> Elements(const wchar_t* pszName) const
    {
        return ValueOf(m_player.Control<IQVPCRTElementSelectionProvider>(),
                       &IQVPCRTElementSelectionProvider::GetElementSelection, CComBSTR(pszName));
    }

    // Plays, and forgets the calls and signals that led there.
    void Start()
    {
        // A failed assertion leaves only this function, not the test that called it.
        ASSERT_OK(Open());
        ASSERT_OK(Playback()->Play());
        // The signal may arrive after Play has returned. Clearing before it came would leave it
        // among the signals that the test itself looks at.
        ASSERT_TRUE(m_player.Events().WaitFor(QVPC::Signal::Play));
        m_player.Events().Clear();
        m_navigator->TakeCalls();
    }

    // Members are built in this order and destroyed in reverse, so the player goes before the
    // window and the navigator that it uses.
    const ScopedNavigator<Navigator> m_navigator;
    const TestWindow m_window;
    Player m_player;
};
} // namespace Support
