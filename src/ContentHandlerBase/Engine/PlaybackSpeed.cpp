// The playback speed. The engine does not store it: it is that of the time-stretch filter, or else the graph's rate.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/GraphSpeeds.h"
#include "RuntimeLogger/Log.h"

namespace
{

using RangeEnds = std::array<double*, 4>; // Backward minimum and maximum, then forward minimum and maximum.

// Each end of a range is the possible speed nearest to that end of the trick-play range.
template <class FindNearest>
HRESULT FillSpeedRanges(const RangeEnds& ends, FindNearest findNearest)
{
    constexpr std::array kEmptyRanges{0.0, -1.0, 0.0, -1.0};
    constexpr std::array kWidestRanges{kBackwardTrickSpeeds.dblMin, kBackwardTrickSpeeds.dblMax,
                                       kForwardTrickSpeeds.dblMin, kForwardTrickSpeeds.dblMax};
    for (size_t i = 0; i < ends.size(); ++i)
    {
        if (ends[i])
            *ends[i] = kEmptyRanges[i];
    }
    for (const double* pdblEnd : ends)
        QV_RETURN_IF_NULL_OUT(pdblEnd);
    for (size_t i = 0; i < ends.size(); ++i)
        QV_RETURN_IF_FAILED(findNearest(kWidestRanges[i], ends[i]));
    return S_OK;
}

// Leaves a smooth speed to the filter, and says at which rate the graph then has to run.
HRESULT ShareSpeedWithTimeStretch(ITimeStretch* pTimeStretch, double dblSpeed, double& dblGraphRate)
{
    if (dblSpeed == kNormalSpeed || !kSmoothSpeeds.Contains(dblSpeed))
    {
        pTimeStretch->SetSpeed(kNormalSpeed);
        return S_OK;
    }
    dblGraphRate = kNormalSpeed;
    return pTimeStretch->SetSpeed(static_cast<float>(dblSpeed));
}

struct RateChange
{
    double dblPreviousRate = kNormalSpeed;
    LONGLONG llPosition = 0;
};

HRESULT SetGraphRate(CQVPCContentHandlerDirectShowBase& engine, double dblRate, RateChange& change)
{
    CComPtr<IMediaSeeking> pSeeking;
    LONGLONG llStop = 0;
    if (SUCCEEDED(engine.GetMediaSeeking(&pSeeking)) && SUCCEEDED(pSeeking->GetRate(&change.dblPreviousRate)) &&
        SUCCEEDED(pSeeking->SetRate(dblRate)) && SUCCEEDED(pSeeking->GetPositions(&change.llPosition, &llStop)))
        return S_OK;

    CComPtr<IMediaPosition> pPosition;
    QV_RETURN_IF_FAILED(engine.GetGraphInterface(&pPosition));
    return pPosition->put_Rate(dblRate);
}

} // namespace

// Takes no lock, so that it answers while a seek or a change of speed is under way.
STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetCurrentPlaybackSpeed(double* pdblSpeed)
{
    QV_RETURN_IF_NULL_OUT(pdblSpeed);
    *pdblSpeed = kNormalSpeed;

    const CGraphUse use(m_graph);
    CComPtr<ITimeStretch> pTimeStretch;
    float fStretch = kNormalSpeed;
    if (SUCCEEDED(FindFilterInterface(&pTimeStretch)) && SUCCEEDED(pTimeStretch->GetSpeed(&fStretch)) &&
        fStretch != kNormalSpeed)
    {
        *pdblSpeed = fStretch;
        return S_OK;
    }

    CComPtr<IMediaSeeking> pSeeking;
    if (SUCCEEDED(GetMediaSeeking(&pSeeking)) && SUCCEEDED(pSeeking->GetRate(pdblSpeed)))
        return S_OK;
    CComPtr<IMediaPosition> pPosition;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pPosition));
    return pPosition->get_Rate(pdblSpeed);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::CanSetPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet)
{
    QV_RETURN_IF_NULL_OUT(pbCanSet);
    bool bCanPlay = false;
    const HRESULT hr = CGraphSpeeds(*this).CanPlayAt(dblSpeed, bCanPlay);
    *pbCanSet = ToVariantBool(bCanPlay);
    return hr;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::SetPlaybackSpeed(double dblSpeed)
{
    QV_LOG_INFO(L"SetPlaybackSpeed ( %s )", QVRuntimeLogger::DefaultStringConverter::ToString(dblSpeed));
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    VARIANT_BOOL bCanSet = VARIANT_FALSE;
    if (FAILED(CanSetPlaybackSpeed(dblSpeed, &bCanSet)) || !bCanSet)
    {
        QV_LOG_INFO(L"Cannot set this speed");
        return E_FAIL;
    }

    double dblGraphRate = dblSpeed;
    CComPtr<ITimeStretch> pTimeStretch;
    if (SUCCEEDED(FindFilterInterface(&pTimeStretch)))
        QV_RETURN_IF_FAILED(ShareSpeedWithTimeStretch(pTimeStretch, dblSpeed, dblGraphRate));
    RateChange change;
    QV_RETURN_IF_FAILED(SetGraphRate(*this, dblGraphRate, change));

    SetPlaybackState();
    FireSimpleSignal(QVPC::Signal::SpeedChanged);
    if (change.dblPreviousRate != dblGraphRate)
        TellSubtitleEffectPosition(change.llPosition);
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetNearestPossiblePlaybackSpeed(double dblSpeed, double* pdblNearest)
try
{
    if (pdblNearest)
        *pdblNearest = kNormalSpeed;
    QV_RETURN_IF_FALSE(dblSpeed != 0.0, E_INVALIDARG);
    QV_RETURN_IF_NULL_OUT(pdblNearest);

    const std::scoped_lock lock(m_setupLock);
    double dblSmooth = kNormalSpeed;
    const bool bHasSmooth = SUCCEEDED(GetNearestPossibleSmoothPlaybackSpeed(dblSpeed, &dblSmooth));
    double dblPlain = kNormalSpeed;
    QV_RETURN_IF_FAILED(CGraphSpeeds(*this).FindNearest(dblSpeed, dblPlain));
    *pdblNearest = bHasSmooth ? NearestSpeed(dblSpeed, std::array{dblSmooth, dblPlain}) : dblPlain;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerDirectShowBase::CanSetSmoothPlaybackSpeed(double dblSpeed, VARIANT_BOOL* pbCanSet)
{
    QV_RETURN_IF_NULL_OUT(pbCanSet);
    *pbCanSet = ToVariantBool(IsSmoothSpeed(dblSpeed, HasTimeStretch()));
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetNearestPossibleSmoothPlaybackSpeed(double dblSpeed,
                                                                                      double* pdblNearest)
{
    QV_RETURN_IF_NULL_OUT(pdblNearest);
    *pdblNearest = NearestSmoothSpeed(dblSpeed, HasTimeStretch());
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::CanFastForward(VARIANT_BOOL* pbCan)
{
    return CanScan(ScanDirection::Forward, pbCan);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::CanFastBackward(VARIANT_BOOL* pbCan)
{
    return CanScan(ScanDirection::Backward, pbCan);
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetPlaybackSpeedRanges(double* pdblBackwardMin, double* pdblBackwardMax,
                                                                       double* pdblForwardMin, double* pdblForwardMax)
{
    return FillSpeedRanges(
        {pdblBackwardMin, pdblBackwardMax, pdblForwardMin, pdblForwardMax},
        [this](double dblSpeed, double* pdblEnd) { return GetNearestPossiblePlaybackSpeed(dblSpeed, pdblEnd); });
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetSmoothPlaybackSpeedRanges(double* pdblBackwardMin,
                                                                             double* pdblBackwardMax,
                                                                             double* pdblForwardMin,
                                                                             double* pdblForwardMax)
{
    return FillSpeedRanges(
        {pdblBackwardMin, pdblBackwardMax, pdblForwardMin, pdblForwardMax},
        [this](double dblSpeed, double* pdblEnd) { return GetNearestPossibleSmoothPlaybackSpeed(dblSpeed, pdblEnd); });
}

bool CQVPCContentHandlerDirectShowBase::HasTimeStretch()
{
    const std::scoped_lock lock(m_setupLock);
    return SUCCEEDED(m_filters.TestFilterInterface(__uuidof(ITimeStretch)));
}

HRESULT CQVPCContentHandlerDirectShowBase::CanScan(ScanDirection eDirection, VARIANT_BOOL* pbCan)
{
    QV_RETURN_IF_NULL_OUT(pbCan);
    *pbCan = VARIANT_FALSE;

    SpeedRange backward{};
    SpeedRange forward{};
    QV_RETURN_IF_FAILED(GetPlaybackSpeedRanges(&backward.dblMin, &backward.dblMax, &forward.dblMin, &forward.dblMax));
    double dblCurrentSpeed = 0.0;
    QV_RETURN_IF_FAILED(GetCurrentPlaybackSpeed(&dblCurrentSpeed));

    const std::optional<double> speed =
        SpeedToScanAt(eDirection, eDirection == ScanDirection::Forward ? forward : backward, dblCurrentSpeed);
    return speed ? CanSetPlaybackSpeed(*speed, pbCan) : S_OK;
}
