/*
 * Turns the distance between a frame's time stamp and the clock into a wait in milliseconds, and
 * limits playback rates to what the display can show. ReadFrameTimes supplies the two times, and
 * the windowed and surface variants feed them to one shared calculation with different wake-up
 * points.
 */
#include "Presentation/Evr/FrameTiming.h"

#include "RuntimeLogger/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>

namespace
{
DWORD FrameWait(FrameTimes times, float fRate, LONGLONG llDueLead, LONGLONG llWakeLead)
{
    constexpr LONGLONG kUnitsPerMillisecond = 10'000;
    constexpr float kLongestWait = 24 * 60 * 60 * 1000;

    // At a negative rate the clock runs down towards the sample time, so the difference is
    // reversed to keep a positive lead meaning early.
    const LONGLONG llLead = fRate < 0 ? times.llClockTime - times.llSampleTime : times.llSampleTime - times.llClockTime;
    if (llLead <= llDueLead)
        return 0;

    // A frame queued before scrubbing began is looked at again as if the clock ran at normal speed.
    const float fSpeed = std::abs(fRate) > 0 ? std::abs(fRate) : 1.0f;
    // With 40 ms frames and a lead of 500,000 units, the windowed variant waits (500,000 -
    // 300,000) / 10,000 = 20 ms and the surface variant 40 ms. At double speed these halve.
    const float fWait = static_cast<float>((llLead - llWakeLead) / kUnitsPerMillisecond) / fSpeed;
    // A lead just past the limit can divide down to 0 ms, which would read as due, so it is raised
    // to 1. The upper bound of one day keeps the conversion to DWORD in range at very slow rates.
    return static_cast<DWORD>(std::clamp(fWait, 1.0f, kLongestWait));
}
} // namespace

FrameTimes ReadFrameTimes(IMFClock* pClock, IMFSample* pSample)
{
    FrameTimes times;
    MFTIME llSystemTime = 0;
    // The clock is not read when the sample has no time. A clock time alone would look like a lead
    // at a negative rate and hold the frame back.
    if (pClock && SUCCEEDED(QV_LOG_IF_FAILED(pSample->GetSampleTime(&times.llSampleTime))))
        QV_LOG_IF_FAILED(pClock->GetCorrelatedTime(0, &times.llClockTime, &llSystemTime));
    return times;
}

DWORD WindowedFrameWait(FrameTimes times, LONGLONG llFrameDuration, float fRate)
{
    const LONGLONG llQuarterFrame = llFrameDuration / 4;
    return FrameWait(times, fRate, 3 * llQuarterFrame, 3 * llQuarterFrame);
}

DWORD SurfaceFrameWait(FrameTimes times, LONGLONG llFrameDuration, float fRate)
{
    return FrameWait(times, fRate, 3 * llFrameDuration / 4, llFrameDuration / 4);
}

MFRatio GetFrameRateOrDefault(IMFMediaType* pType)
{
    UINT32 uiNumerator = 0;
    UINT32 uiDenominator = 0;
    ::MFGetAttributeRatio(pType, MF_MT_FRAME_RATE, &uiNumerator, &uiDenominator);
    // The result of the read is not needed: a missing attribute leaves both values 0, which
    // selects 30/1.
    return uiNumerator != 0 && uiDenominator != 0 ? MFRatio{uiNumerator, uiDenominator} : MFRatio{30, 1};
}

float FastestRate(MFRatio frameRate, UINT uiRefreshRate)
{
    if (frameRate.Numerator == 0 || frameRate.Denominator == 0 || uiRefreshRate == 0)
        return FLT_MAX;
    // A 60 Hz display and 30/1 video give 60 * 1 / 30 = 2. MulDiv keeps a 64-bit product and
    // rounds to a whole number, so 30000/1001 also gives 2.
    return static_cast<float>(::MulDiv(uiRefreshRate, frameRate.Denominator, frameRate.Numerator));
}

HRESULT CheckRate(float fRate, float fMaxRate, float* pfNearestRate)
{
    const bool bTooFast = std::abs(fRate) > fMaxRate;
    // The limit takes the sign of the request, so -3 against a limit of 2 suggests -2. An accepted
    // rate is returned unchanged.
    if (pfNearestRate)
        *pfNearestRate = bTooFast ? std::copysign(fMaxRate, fRate) : fRate;
    return bTooFast ? MF_E_UNSUPPORTED_RATE : S_OK;
}
