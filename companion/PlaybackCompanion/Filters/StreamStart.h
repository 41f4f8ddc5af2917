// Where one stream of a programme begins in the programme's time. A splitter that reads the stream alone times it from
// its own first frame, and the graph times all the programme's streams from the earliest of them, so every time of a
// stream that begins later is moved by its start: the stamps of its samples, its segments, its positions and length.
// All times in 100 ns units.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <algorithm>
#include <atomic>
#include <limits>

class StreamStart
{
public:
    REFERENCE_TIME Start() const { return m_start; }
    // Before the stream flows.
    void SetStart(REFERENCE_TIME start)
    {
        m_start = start;
        m_shift = start;
    }

    // Where the stream goes for a position of the programme: its beginning, until it has begun.
    REFERENCE_TIME InStream(REFERENCE_TIME programme) const { return std::max<REFERENCE_TIME>(programme - m_start, 0); }

    // A time of the stream's own in the programme's. Stops and lengths may be given as the largest time there is.
    REFERENCE_TIME InProgramme(REFERENCE_TIME stream) const
    {
        return stream > std::numeric_limits<REFERENCE_TIME>::max() - m_start ? stream : stream + m_start;
    }

    // The stream's position in the programme's time. Where the stream has not begun, as after a seek to a position
    // before its start, it has none of its own, and that of the seek holds.
    REFERENCE_TIME PositionInProgramme(REFERENCE_TIME stream) const
    {
        const REFERENCE_TIME sought = m_sought;
        return stream == 0 && sought < m_start ? sought : InProgramme(stream);
    }

    // The programme's position that the stream was last sent to, which its next segment begins at.
    REFERENCE_TIME Sought() const { return m_sought; }
    void Seek(REFERENCE_TIME programme) { m_sought = programme; }

    // What the stamps of the stream's samples are moved by, in a segment that its splitter begins at SEGMENT of the
    // stream's time: the graph's segment begins at the programme's position that was sought.
    void BeginSegment(REFERENCE_TIME segment, double rate)
    {
        const REFERENCE_TIME shift = InProgramme(segment) - m_sought;
        m_shift = rate > 0 ? static_cast<REFERENCE_TIME>(static_cast<double>(shift) / rate) : shift;
    }
    REFERENCE_TIME Shift() const { return m_shift; }

private:
    REFERENCE_TIME m_start = 0;
    // Set by the thread that seeks and read by the streaming thread, which the seek's flush and restart order.
    std::atomic<REFERENCE_TIME> m_sought = 0;
    std::atomic<REFERENCE_TIME> m_shift = 0; // The start, until the first segment, which begins at 0 in both times.
};
