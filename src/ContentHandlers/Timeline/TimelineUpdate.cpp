// Replacing the groups of the playing timeline. The graph runs on; the editing engine keeps the change and its
// streaming apart.
#include "ContentHandlers/Timeline/QVPCTimelineContentHandler.h"

#include "ContentHandlerBase/Selection/Results.h"
#include "Foundation/FileAccess/VariantInterface.h"
#include "Helper/DirectShowHelper.h"
#include "RuntimeLogger/Log.h"

namespace
{
struct Groups
{
    CComPtr<IEditingEngineTimelineGroup> pVideo;
    CComPtr<IEditingEngineTimelineGroup> pAudio;
};

// The last group of each kind.
HRESULT FindGroups(IEditingEngineTimeline* pTimeline, Groups& groups)
{
    LONG nGroupCount = 0;
    QV_RETURN_IF_FAILED(pTimeline->get_GroupsCount(&nGroupCount));
    QV_RETURN_IF_FALSE(nGroupCount > 0, E_INVALIDARG);

    for (LONG i = 0; i < nGroupCount; ++i)
    {
        CComPtr<IEditingEngineTimelineGroup> pGroup;
        QV_RETURN_IF_FAILED(pTimeline->GetGroup(i, &pGroup));
        if (!pGroup)
            continue;
        LONG lType = EditingEngine_VideoGroup;
        QV_RETURN_IF_FAILED(pGroup->get_Type(&lType));
        (lType == EditingEngine_VideoGroup ? groups.pVideo : groups.pAudio) = pGroup;
    }

    if (groups.pVideo || groups.pAudio)
        return S_OK;
    QV_LOG_ERROR(L"Could not find video or audio group");
    return E_FAIL;
}

// Neither a missing group nor a missing pin is a failure.
HRESULT UpdatePin(IBaseFilter* pFilter, decltype(DirectShowHelper::FindFirstVideoPin)& findPin,
                  IEditingEngineTimelineGroup* pGroup, const wchar_t* pszMedium)
{
    if (!pGroup)
        return S_OK;

    CComPtr<IPin> pPin;
    if (FAILED(findPin(pFilter, PINDIR_OUTPUT, &pPin)))
    {
        QV_LOG_WARNING(L"Could not find %s pin", pszMedium);
        return S_OK;
    }

    CComPtr<IEditingEnginePin> pEnginePin;
    QV_RETURN_IF_FAILED(pPin.QueryInterface(&pEnginePin));
    return QV_LOG_IF_FAILED(pEnginePin->UpdateTimelineGroup(pGroup));
}
} // namespace

STDMETHODIMP CQVPCTimelineContentHandler::UpdateTimeline(VARIANT varTimeLine)
try
{
    QV_LOG_INFO(L"UpdateTimeline ( varTimeLine )");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);

    CComPtr<IEditingEngineTimeline> pTimeline;
    QV_RETURN_IF_FAILED(CopyVariantToComPointer(varTimeLine, &pTimeline));
    Groups groups;
    QV_PASS_FAILURE(hr = FindGroups(pTimeline, groups));

    // Without the filter neither pin is found, and both are warned of before the failure is returned.
    CComPtr<IBaseFilter> pFilter;
    const HRESULT hrFilter = FindEditingEngineFilter(&pFilter);
    QV_PASS_FAILURE(hr = UpdatePin(pFilter, DirectShowHelper::FindFirstVideoPin, groups.pVideo, L"video"));
    QV_PASS_FAILURE(hr = UpdatePin(pFilter, DirectShowHelper::FindFirstAudioPin, groups.pAudio, L"audio"));
    return hr = hrFilter;
}
QV_CATCH_RETURN()

HRESULT CQVPCTimelineContentHandler::FindEditingEngineFilter(IBaseFilter** ppFilter)
{
    CComPtr<IEditingEngineFilter> pEngineFilter;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pEngineFilter));
    return QV_LOG_IF_FAILED(pEngineFilter.QueryInterface(ppFilter));
}
