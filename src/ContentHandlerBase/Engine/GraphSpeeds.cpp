/*
 * Tells whether a graph can play at a speed and which playable speed is nearest. The constructor
 * collects the interfaces, and the questions then choose by what was found: without IMediaSeeking
 * the fixed smooth speeds decide, with a rate query that filter is asked, and otherwise the speed
 * rules work on the limits. Backward play is asked of the graph when a question depends on it, and
 * the answer is kept in those limits.
 */
#include "ContentHandlerBase/Engine/GraphSpeeds.h"

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "RuntimeLogger/Log.h"

CGraphSpeeds::CGraphSpeeds(CQVPCContentHandlerDirectShowBase& engine) : m_use(engine.Graph())
{
    if (FAILED(engine.GetMediaSeeking(&m_pSeeking)))
        engine.GetGraphInterface(&m_pPosition);
    engine.FindFilterInterface(&m_pRateQuery);

    CComPtr<IAviSeeking> pAviSeeking;
    m_limits.bSourceSeeksItself = SUCCEEDED(engine.FindFilterInterface(&pAviSeeking));
    CComPtr<IBasicAudio> pBasicAudio;
    m_limits.bRendersAudio = SUCCEEDED(engine.FindFilterInterface(&pBasicAudio));
}

HRESULT CGraphSpeeds::CanPlayAt(double dblSpeed, bool& bCanPlay)
{
    bCanPlay = false;
    if (!m_pSeeking)
    {
        bCanPlay = m_pPosition && kSmoothSpeeds.Contains(dblSpeed);
        return S_OK;
    }

    // The answer follows from what could be learnt; a question that failed is the result beside it.
    if (m_pRateQuery)
    {
        bool bSupported = false;
        HRESULT hr = QV_LOG_IF_FAILED(AskRateQuery(dblSpeed, bSupported));
        if (SUCCEEDED(hr) && dblSpeed < 0.0)
            hr = QV_LOG_IF_FAILED(AskWhetherSourcePlaysBackwards());
        // A negative speed needs two yeses: -2.0 is refused, although the rate query supports it,
        // when the source does not report backward play.
        bCanPlay = bSupported && (dblSpeed > 0.0 || m_limits.bCanPlayBackwards);
        return hr;
    }

    HRESULT hr = S_OK;
    if (!m_limits.bSourceSeeksItself || kBackwardTrickSpeeds.Contains(dblSpeed))
        hr = QV_LOG_IF_FAILED(AskWhetherSourcePlaysBackwards());
    bCanPlay = CanPlayAtSpeed(dblSpeed, m_limits);
    return hr;
}

HRESULT CGraphSpeeds::FindNearest(double dblSpeed, double& dblNearest)
{
    if (!m_pSeeking)
    {
        dblNearest = kSmoothSpeeds.Nearest(dblSpeed);
        // The nearest speed is filled in even when there is no IMediaPosition either, so the
        // caller has to look at the result.
        return m_pPosition ? S_OK : E_FAIL;
    }

    if (m_pRateQuery)
    {
        std::vector<double> supportedSpeeds;
        for (const double dblCandidate : kTrickPlaySpeeds)
        {
            bool bSupported = false;
            // One failed question ends the search and leaves dblNearest untouched.
            QV_RETURN_IF_FAILED(AskRateQuery(dblCandidate, bSupported));
            if (bSupported)
                supportedSpeeds.push_back(dblCandidate);
        }
        dblNearest = NearestSpeed(dblSpeed, supportedSpeeds);
        return S_OK;
    }

    if (!m_limits.bSourceSeeksItself && dblSpeed < 0.0)
        QV_RETURN_IF_FAILED(AskWhetherSourcePlaysBackwards());
    dblNearest = NearestSpeed(dblSpeed, m_limits);
    return S_OK;
}

HRESULT CGraphSpeeds::AskWhetherSourcePlaysBackwards()
{
    DWORD dwCapabilities = 0;
    const HRESULT hr = m_pSeeking->GetCapabilities(&dwCapabilities);
    // A failed question counts as no, and replaces an earlier yes.
    m_limits.bCanPlayBackwards = SUCCEEDED(hr) && (dwCapabilities & AM_SEEKING_CanPlayBackwards);
    return hr;
}

HRESULT CGraphSpeeds::AskRateQuery(double dblSpeed, bool& bSupported)
{
    BOOL bAnswer = FALSE;
    const HRESULT hr = m_pRateQuery->IsRateSupported(dblSpeed, &bAnswer);
    bSupported = SUCCEEDED(hr) && bAnswer;
    return hr;
}
