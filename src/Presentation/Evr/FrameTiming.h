// When a queued frame is due. A frame is due once it is at most three quarters of a frame early, and however late it
// is. Times are in units of 100 ns, waits in milliseconds.
#pragma once

#include "Platform/Com/DirectShow.h"

struct FrameTimes
{
    LONGLONG llSampleTime = 0;
    LONGLONG llClockTime = 0;
};

// Both stay 0 without a clock or a time stamp, which makes the frame due.
FrameTimes ReadFrameTimes(IMFClock* pClock, IMFSample* pSample);

// Each gives 0 for a frame that is due, and else at least 1, so that a standing clock makes no thread spin.
// The windowed presenter wakes when the frame becomes due, the surface presenter a quarter of a frame before its time.
DWORD WindowedFrameWait(FrameTimes times, LONGLONG llFrameDuration, float fRate);
DWORD SurfaceFrameWait(FrameTimes times, LONGLONG llFrameDuration, float fRate);

// 30 frames a second for a type without a usable frame rate.
MFRatio GetFrameRateOrDefault(IMFMediaType* pType);

// The fastest playback rate at which the display still shows every frame; no limit when either rate is unknown.
float FastestRate(MFRatio frameRate, UINT uiRefreshRate);

// MF_E_UNSUPPORTED_RATE beyond the limit in either direction. The nearest rate is optional.
HRESULT CheckRate(float fRate, float fMaxRate, float* pfNearestRate);

// Holds the system timer at 1 ms, so that a scheduler's waits are honoured.
class CFineTimerResolution
{
public:
    CFineTimerResolution() { ::timeBeginPeriod(1); }
    ~CFineTimerResolution() { ::timeEndPeriod(1); }
    CFineTimerResolution(const CFineTimerResolution&) = delete;
    CFineTimerResolution& operator=(const CFineTimerResolution&) = delete;
};
