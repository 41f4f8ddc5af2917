/*
 * Both functions find IVcd20Info through the caller's lookup and keep nothing between calls.
 */
#include "ContentHandlers/VideoCD/SelectionList.h"

#include "RuntimeLogger/Log.h"

HRESULT ReadSelectionList(const FilterLookup& lookup, SelectionList& list)
{
    CComPtr<IVcd20Info> pVcdInfo;
    QV_RETURN_IF_FAILED(lookup(IID_PPV_ARGS(&pVcdInfo)));
    return QV_LOG_IF_FAILED(pVcdInfo->GetSelectionListInfo(&list.dwLinkFlags, &list.nSelections));
}

bool IsInMenu(const FilterLookup& lookup)
{
    CComPtr<IVcd20Info> pVcdInfo;
    long lTrack = 0;
    // Track 0 and a failed GetCurrentTrack both count as a menu; a failed lookup does not.
    return SUCCEEDED(lookup(IID_PPV_ARGS(&pVcdInfo))) && (FAILED(pVcdInfo->GetCurrentTrack(&lTrack)) || lTrack == 0);
}
