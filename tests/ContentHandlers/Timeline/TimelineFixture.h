// A host with a window, in front of the fake editing engine.
#pragma once

#include "Public/TimelineControl.h"
#include "Support/FakeEditingEngine.h"
#include "Support/OutValue.h"
#include "Support/Player.h"
#include "Support/TestWindow.h"

namespace Support
{
inline CComPtr<IQVPCMediaSource> TimelineSource(const VARIANT& timeline = FakeTimeline({0, 1}))
{
    return ValueOf(SourceFactory(), &IQVPCMediaSourceFactory::CreateTimelineSource, timeline);
}

class TimelineFixture : public testing::Test
{
protected:
    using Output = CFakeNavigator::Output;

    // Puts an engine with these outputs in the place of the usual one.
    void UseOutputs(const std::vector<Output>& outputs) { m_engine.emplace(outputs); }

    HRESULT Load(IQVPCMediaSource* pSource = TimelineSource())
    {
        return m_player.Load(pSource, WindowTarget(m_window.Handle()));
    }
    HRESULT Open(IQVPCMediaSource* pSource = TimelineSource()) { return m_player.Open(pSource, m_window.Handle()); }

    CFakeEditingEngine& Engine() { return **m_engine; }
    CComPtr<IQVPCRTTimelineControl> Control() { return m_player.Control<IQVPCRTTimelineControl>(); }
    HRESULT Play() { return m_player.Control<IQVPCRTPlayback>()->Play(); }

    TestWindow m_window;
    std::optional<ScopedEditingEngine> m_engine{std::in_place};
    Player m_player;
};
} // namespace Support
