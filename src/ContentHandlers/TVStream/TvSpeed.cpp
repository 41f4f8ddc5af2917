// The speeds of live TV. Any but the normal one needs a server with a time-shift buffer and trick play, and is mute.
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandler.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "Public/TransportStreamSource.h"
#include "RuntimeLogger/Log.h"
#include "TransportStream/Source/ChannelOptions.h"
#include "TransportStream/Source/TrickPlayRules.h"

namespace
{
// What the host is told; faster speeds are passed on all the same.
constexpr double kFastestSpeed = 300.0;

// S_OK when the channel has trick play, S_FALSE when it has no time-shift buffer.
HRESULT CheckTrickPlay(IQVTVChannelStream* pChannelStream)
{
    CComPtr<IQVTVTimeShiftOption> pTimeShiftOption;
    QV_RETURN_IF_FAILED(GetChannelOption(pChannelStream, &pTimeShiftOption));
    VARIANT_BOOL bHasBuffer = VARIANT_FALSE;
    long lExtentMs = 0;
    QV_RETURN_IF_FAILED(pTimeShiftOption->HasTimeShiftBuffer(&bHasBuffer, &lExtentMs));
    // S_FALSE is a success code too, so callers have to compare with S_OK; SUCCEEDED would take a
    // channel without a buffer for one with trick play.
    if (!bHasBuffer)
        return S_FALSE;

    // Having the option is the whole answer: the pointer is fetched only to see whether the call
    // succeeds.
    CComPtr<IQVTVTrickPlayOption> pTrickPlayOption;
    QV_RETURN_IF_FAILED(GetChannelOption(pChannelStream, &pTrickPlayOption));
    return S_OK;
}

// E_POINTER when one of the places is missing; the others are set all the same.
HRESULT PresetToNormalSpeed(std::initializer_list<double*> speeds)
{
    // The loop does not stop at a missing place, so each of the others holds the normal speed even
    // when E_POINTER is returned.
    HRESULT hr = S_OK;
    for (double* pdblSpeed : speeds)
    {
        if (FAILED(PresetOut(pdblSpeed, kNormalSpeed)))
            hr = E_POINTER;
    }
    return hr;
}
} // namespace

// No stream, no buffer, no trick play option and a failed query all count as no.
bool CQVPCTVStreamContentHandler::CanTrickPlay()
{
    const CComPtr<IQVTVChannelStream> pChannelStream = CurrentChannelStream();
    return pChannelStream && CheckTrickPlay(pChannelStream) == S_OK;
}

HRESULT CQVPCTVStreamContentHandler::AnswerWhetherTrickPlays(VARIANT_BOOL* pbCan)
{
    QV_RETURN_IF_NULL_OUT(pbCan);
    *pbCan = ToVariantBool(CanTrickPlay());
    return S_OK;
}

// During frame stepping the host is told the speed noted before the first step, not that of the
// source. If it played at 2.0 and steps backwards, this still gives 2.0. StepAtSpeed depends on it
// to keep that speed over several steps.
STDMETHODIMP CQVPCTVStreamContentHandler::GetCurrentPlaybackSpeed(double* pdblSpeed)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pdblSpeed);
    *pdblSpeed = kNormalSpeed;

    const std::scoped_lock lock(m_steppingLock);
    if (m_bSteppingActive)
        return PresetOut(pdblSpeed, m_dblSpeedBeforeStepping.Get());

    CComPtr<IQVTSSourceTrickPlay> pTrickPlay;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pTrickPlay));
    return QV_LOG_IF_FAILED(pTrickPlay->GetTrickPlaySpeed(pdblSpeed));
}

// Without trick play the normal speed is still possible, as SetPlaybackSpeed accepts it there too.
STDMETHODIMP CQVPCTVStreamContentHandler::CanSetPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pbCanSet);
    *pbCanSet = ToVariantBool(CanTrickPlay() ? TrickPlay::IsPossibleSpeed(dblSpeed) : dblSpeed == kNormalSpeed);
    return S_OK;
}

// The speed itself is checked first, so an impossible one gives E_INVALIDARG on every channel. A
// possible one gives E_FAIL where there is no trick play, except for the normal speed, which
// succeeds with nothing to do.
STDMETHODIMP CQVPCTVStreamContentHandler::SetPlaybackSpeed(double dblSpeed)
{
    QV_TRACE_METHOD();
    QV_LOG_INFO(L"SetPlaybackSpeed ( %f )", dblSpeed);
    QV_RETURN_IF_FALSE(TrickPlay::IsPossibleSpeed(dblSpeed), E_INVALIDARG);
    if (!CanTrickPlay())
        return dblSpeed == kNormalSpeed ? S_OK : E_FAIL;

    const std::scoped_lock transportLock(m_transportLock); // The source stops and restarts the graph.
    const std::scoped_lock lock(m_setupLock);
    const std::scoped_lock steppingLock(m_steppingLock);
    // While stepping, the source keeps the stepping speed and the wish is only noted;
    // EndFrameStepping applies it at the next Play. StepAtSpeed and EndFrameStepping clear the
    // flag before they call this method, because they need to reach the source.
    if (m_bSteppingActive)
    {
        m_dblSpeedBeforeStepping = dblSpeed;
        return S_OK;
    }

    CComPtr<IQVTSSourceTrickPlay> pTrickPlay;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pTrickPlay));
    return QV_LOG_IF_FAILED(pTrickPlay->SetTrickPlaySpeed(dblSpeed));
}

// Without trick play the answer is the normal speed forwards, even for a negative wish. With it,
// an impossible speed is not rounded to a close one: only its direction is kept, at normal speed,
// and zero counts as forwards.
STDMETHODIMP CQVPCTVStreamContentHandler::GetNearestPossiblePlaybackSpeed(double dblSpeed, double* pdblNearest)
{
    QV_TRACE_METHOD();
    QV_RETURN_IF_NULL_OUT(pdblNearest);
    if (!CanTrickPlay())
        *pdblNearest = kNormalSpeed;
    else if (TrickPlay::IsPossibleSpeed(dblSpeed))
        *pdblNearest = dblSpeed;
    else
        *pdblNearest = dblSpeed < 0.0 ? -kNormalSpeed : kNormalSpeed;
    return S_OK;
}

// Smooth playback exists only at normal speed, so neither the channel nor the source is asked.
STDMETHODIMP CQVPCTVStreamContentHandler::CanSetSmoothPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet)
{
    QV_TRACE_METHOD();
    return PresetOut(pbCanSet, ToVariantBool(dblSpeed == kNormalSpeed));
}

STDMETHODIMP CQVPCTVStreamContentHandler::GetNearestPossibleSmoothPlaybackSpeed(double, double* pdblNearest)
{
    QV_TRACE_METHOD();
    return PresetOut(pdblNearest, kNormalSpeed);
}

STDMETHODIMP CQVPCTVStreamContentHandler::CanFastForward(VARIANT_BOOL* pbCan)
{
    QV_TRACE_METHOD();
    return AnswerWhetherTrickPlays(pbCan);
}

// Trick play is not divided by direction, so this answer is the same as that of CanFastForward.
STDMETHODIMP CQVPCTVStreamContentHandler::CanFastBackward(VARIANT_BOOL* pbCan)
{
    QV_TRACE_METHOD();
    return AnswerWhetherTrickPlays(pbCan);
}

STDMETHODIMP CQVPCTVStreamContentHandler::GetPlaybackSpeedRanges(double* pdblBackwardMin, double* pdblBackwardMax,
                                                                 double* pdblForwardMin, double* pdblForwardMax)
{
    QV_TRACE_METHOD();
    // If a place is missing the method ends here, and the places that were given hold the normal
    // speed. Minimum and maximum below go by number, not by pace: backwards, the minimum of -300
    // is the fastest speed and the maximum is the slowest.
    QV_RETURN_IF_FAILED(PresetToNormalSpeed({pdblBackwardMin, pdblBackwardMax, pdblForwardMin, pdblForwardMax}));
    *pdblBackwardMin = -kFastestSpeed;
    *pdblBackwardMax = -TrickPlay::kSlowestSpeed;
    *pdblForwardMin = TrickPlay::kSlowestSpeed;
    *pdblForwardMax = kFastestSpeed;
    return S_OK;
}

// All four ends are the normal speed, the backward ones included, so each range shrinks to that
// single value.
STDMETHODIMP CQVPCTVStreamContentHandler::GetSmoothPlaybackSpeedRanges(double* pdblBackwardMin, double* pdblBackwardMax,
                                                                       double* pdblForwardMin, double* pdblForwardMax)
{
    QV_TRACE_METHOD();
    return PresetToNormalSpeed({pdblBackwardMin, pdblBackwardMax, pdblForwardMin, pdblForwardMax});
}
