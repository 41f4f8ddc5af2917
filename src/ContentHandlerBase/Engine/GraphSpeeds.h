// Finds out from a graph and its filters at which speeds it can play, time stretching apart.
#pragma once

#include "ContentHandlerBase/Engine/EngineGraph.h"
#include "ContentHandlerBase/Engine/SpeedRules.h"
#include "Outside/RateControl.h"
#include "Platform/Com/DirectShow.h"

class CQVPCContentHandlerDirectShowBase;

// Holds interfaces of the graph, so it lives for one question only. The host may ask without the setup lock.
class CGraphSpeeds
{
public:
    explicit CGraphSpeeds(CQVPCContentHandlerDirectShowBase& engine);

    HRESULT CanPlayAt(double dblSpeed, bool& bCanPlay);
    HRESULT FindNearest(double dblSpeed, double& dblNearest);

private:
    HRESULT AskWhetherSourcePlaysBackwards();
    HRESULT AskRateQuery(double dblSpeed, bool& bSupported);

    const CGraphUse m_use; // Before the interfaces, so that it ends after them.
    CComPtr<IMediaSeeking> m_pSeeking;
    CComPtr<IMediaPosition> m_pPosition; // Only without the one above.
    CComPtr<IPlaybackRateQuery> m_pRateQuery;
    GraphSpeedLimits m_limits;
};
