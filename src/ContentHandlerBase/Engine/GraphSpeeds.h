// Finds out from a graph and its filters at which speeds it can play, time stretching apart.
#pragma once

#include "ContentHandlerBase/Engine/SpeedRules.h"
#include "Outside/RateControl.h"
#include "Platform/Com/DirectShow.h"

class CQVPCContentHandlerDirectShowBase;

// Holds interfaces of the graph, so it lives for one question only.
class CGraphSpeeds
{
public:
    explicit CGraphSpeeds(CQVPCContentHandlerDirectShowBase& engine);

    HRESULT CanPlayAt(double dblSpeed, bool& bCanPlay);
    HRESULT FindNearest(double dblSpeed, double& dblNearest);

private:
    HRESULT AskWhetherSourcePlaysBackwards();
    HRESULT AskRateQuery(double dblSpeed, bool& bSupported);

    CComPtr<IMediaSeeking> m_pSeeking;
    CComPtr<IMediaPosition> m_pPosition; // Only without the one above.
    CComPtr<IPlaybackRateQuery> m_pRateQuery;
    GraphSpeedLimits m_limits;
};
