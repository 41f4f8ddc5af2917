/*
 * Sets and reads the angle held by the rotation interface that the cache finds; nothing is stored
 * here, so a failed lookup ends either call. Both directions pass through KnownAngle, which keeps
 * angles within 0 to 3.
 */
#include "ContentHandlerBase/Engine/Video/VideoRotation.h"

#include "Outside/GpuVideoEffects.h"
#include "Public/VideoWindow.h"
#include "RuntimeLogger/Log.h"

#include <iterator>

namespace
{
static_assert(QVPCVideoRotation_0 == DMDO_DEFAULT && QVPCVideoRotation_90 == DMDO_90 &&
              QVPCVideoRotation_180 == DMDO_180 && QVPCVideoRotation_270 == DMDO_270);

// The call for each angle, as the log has always named it.
constexpr const char* kSetAngleCalls[] = {
    "pRotation->SetAngle(DMDO_DEFAULT)",
    "pRotation->SetAngle(DMDO_90)",
    "pRotation->SetAngle(DMDO_180)",
    "pRotation->SetAngle(DMDO_270)",
};
static_assert(std::size(kSetAngleCalls) == DMDO_270 + 1);

// An index into kSetAngleCalls.
DWORD KnownAngle(DWORD dwAngle)
{
    // A negative long arrives here as a huge DWORD, so -1 becomes 0 just as 4 does: an unknown
    // angle means no rotation, not an error.
    return dwAngle <= DMDO_270 ? dwAngle : DMDO_DEFAULT;
}
} // namespace

HRESULT SetEffectRotation(CFilterInterfaceCache& cache, long eRotation)
{
    CComPtr<IGpuVideoRotation> pRotation;
    QV_RETURN_IF_FAILED_AS("call", "GetInterfaceFromCache(&pRotation)", cache.GetInterfaceFromCache(&pRotation));

    const DWORD dwAngle = KnownAngle(eRotation);
    QV_LOG_INFO(L"Setting rotation to %lu degrees", dwAngle * 90);
    QV_RETURN_IF_FAILED_AS("call", kSetAngleCalls[dwAngle], pRotation->SetAngle(dwAngle));
    return S_OK;
}

HRESULT GetEffectRotation(CFilterInterfaceCache& cache, long* peRotation)
{
    // Written ahead of the lookup, so that a caller reads 0 when no rotation interface is found.
    if (peRotation)
        *peRotation = QVPCVideoRotation_0;

    CComPtr<IGpuVideoRotation> pRotation;
    QV_RETURN_IF_FAILED_AS("call", "GetInterfaceFromCache(&pRotation)", cache.GetInterfaceFromCache(&pRotation));
    QV_RETURN_IF_NULL_OUT(peRotation);
    *peRotation = KnownAngle(pRotation->GetAngle());
    return S_OK;
}
