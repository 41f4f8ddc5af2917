// A RecordingGraph that can also seek in frames, 25 to the second, as Wine's graph manager cannot.
#pragma once

#include "Support/RecordingGraph.h"

namespace Support
{
class FrameCountingGraph : public RecordingGraph
{
public:
    STDMETHODIMP IsFormatSupported(const GUID*) override { return S_OK; }
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override
    {
        // Any format but frames switches back to plain time.
        return ReturnValue(&m_countsFrames, *pFormat == TIME_FORMAT_FRAME);
    }

    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override
    {
        const HRESULT hr = RecordingGraph::GetCurrentPosition(pCurrent);
        // Whole division, so a position within a frame gives that frame's number: 1'000'000 /
        // 400'000 is frame 2.
        if (m_countsFrames)
            *pCurrent /= kFrameTime;
        return hr;
    }

    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags) override
    {
        if (!m_countsFrames)
            return RecordingGraph::SetPositions(pCurrent, currentFlags, pStop, stopFlags);

        // Converted in a copy, which leaves the caller's frame number as it was: frame 50 becomes
        // 20'000'000, two seconds.
        LONGLONG time = *pCurrent * kFrameTime;
        // Refuses seeks in frames only; those in time have already been passed on above.
        return m_refusesFrameSeeks ? E_ACCESSDENIED
                                   : RecordingGraph::SetPositions(&time, currentFlags, pStop, stopFlags);
    }

    std::atomic<bool> m_countsFrames = false;
    bool m_refusesFrameSeeks = false;

private:
    // In units of 100 ns: 400'000 is 40 ms, and 25 of them make a second.
    static constexpr LONGLONG kFrameTime = 400'000;
};
} // namespace Support
