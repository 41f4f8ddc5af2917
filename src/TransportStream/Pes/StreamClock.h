// Turns presentation time stamps into stream time, which starts at 0 and passes over jumps of two seconds and more.
#pragma once

#include <cstdint>

class CStreamClock
{
public:
    // From 90 kHz to 100 ns units.
    int64_t ConvertTimeStamp(int64_t pts)
    {
        constexpr int64_t kLargestStep = 20'000'000;
        const int64_t time = pts / 9 * 1000 + pts % 9 * 1000 / 9;
        if (m_lastTimeStamp >= time - kLargestStep && m_lastTimeStamp < time + kLargestStep)
            m_streamTime += static_cast<int64_t>((time - m_lastTimeStamp) / m_rateDivisor);
        m_lastTimeStamp = time;
        return m_streamTime;
    }

    int64_t GetStreamTime() const { return m_streamTime; }
    void SetStreamTime(int64_t time) { m_streamTime = m_lastTimeStamp = time; }

    // Not 0.
    void SetRateDivisor(double divisor) { m_rateDivisor = divisor; }

private:
    int64_t m_streamTime = 0;
    int64_t m_lastTimeStamp = 0;
    double m_rateDivisor = 1.0;
};
