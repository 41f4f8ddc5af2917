#include "ContentHandlers/TVStream/ChannelPids.h"

#include "RuntimeLogger/Log.h"
#include "TransportStream/Source/ChannelOptions.h"

#include <algorithm>

HRESULT ReadChannelPids(IQVTVChannelStream* pChannelStream, std::vector<ChannelPid>& pids)
try
{
    CComPtr<IQVTVGetPidsOption> pGetPidsOption;
    QV_RETURN_IF_FAILED(GetChannelOption(pChannelStream, &pGetPidsOption));
    CComPtr<IQVTVPidList> pPidList;
    QV_RETURN_IF_FAILED(pGetPidsOption->GetCurrentPids(&pPidList));
    QV_RETURN_IF_NULL(pPidList);
    long lCount = 0;
    QV_RETURN_IF_FAILED(pPidList->GetCount(&lCount));

    for (long i = 0; i < lCount; ++i)
    {
        long lPid = 0;
        long lType = 0;
        QVTVStreamType eStreamType{};
        QV_RETURN_IF_FAILED(pPidList->GetPid(i, &lPid, &lType, &eStreamType));
        pids.push_back({lPid, eStreamType});
    }
    return S_OK;
}
QV_CATCH_RETURN()

long FirstPidOfType(std::span<const ChannelPid> pids, QVTVStreamType eStreamType)
{
    const auto first = std::ranges::find_if(
        pids, [=](const ChannelPid& entry) { return entry.eStreamType == eStreamType && entry.lPid > 0; });
    return first != pids.end() ? first->lPid : 0;
}
