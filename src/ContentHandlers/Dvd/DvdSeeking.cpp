// Positions on a DVD are the navigator's time codes within the current title.
#include "ContentHandlers/Dvd/QVPCDvdContentHandler.h"

#include "ContentHandlerBase/Engine/MediaTime.h"
#include "ContentHandlers/Dvd/DvdTimeCode.h"
#include "RuntimeLogger/Log.h"

bool CQVPCDvdContentHandler::HasSeekRange()
{
    // Read once, so that both comparisons see the same domain. The stop domain has a range in any
    // state, a title only while the state is under way, and menus have none.
    const DVD_DOMAIN eDomain = m_status.GetDomain();
    return eDomain == DVD_DOMAIN_Stop || (eDomain == DVD_DOMAIN_Title && IsStateUnderWay());
}

STDMETHODIMP CQVPCDvdContentHandler::CanSeek(VARIANT_BOOL* pbCanSeek)
{
    const std::scoped_lock lock(m_setupLock);
    // Both operations must be free: Allows fails as soon as one of the given bits is prohibited.
    if (m_status.Allows(UOP_FLAG_Play_Title_Or_AtTime | UOP_FLAG_Play_Chapter_Or_AtTime))
        return CNavigatorContentHandler::CanSeek(pbCanSeek);

    QV_RETURN_IF_NULL_OUT(pbCanSeek);
    *pbCanSeek = VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CQVPCDvdContentHandler::Seek(LONGLONG llPosition, LONGLONG* pllCurrentPosition)
{
    QV_PROFILE_METHOD();
    // A position 5025 seconds into the title becomes 01:23:45. The hours have to fit a byte, so
    // 256 hours or more is refused.
    std::optional<DVD_HMSF_TIMECODE> time = PositionToTimeCode(llPosition);
    QV_RETURN_IF_FALSE(time.has_value(), E_INVALIDARG);
    QV_LOG_INFO(L"Seek ( %I64d, pllCurrentPosition) equals Seek ( %02d:%02d:%02d, pllCurrentPosition )", llPosition,
                time->bHours, time->bMinutes, time->bSeconds);

    // Play, Pause and Stop take these two locks in the same order; reversing it here could
    // deadlock with them.
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    const HRESULT hr = m_navigator.Call(&IDvdControl2::PlayAtTime, &*time, DVD_CMD_FLAG_Flush, nullptr);
    // Null is allowed for callers that do not want the position. GetCurrentPosition takes the
    // setup lock again, which works because that mutex is recursive.
    if (LONGLONG llReached = 0; SUCCEEDED(hr) && pllCurrentPosition && SUCCEEDED(GetCurrentPosition(&llReached)))
        *pllCurrentPosition = llReached;
    // Runs after a refused seek too, but its result does not replace the navigator's.
    WaitForSolidGraphState();
    return hr;
}

STDMETHODIMP CQVPCDvdContentHandler::GetCurrentPosition(LONGLONG* pllCurrentPosition)
{
    QV_RETURN_IF_NULL_OUT(pllCurrentPosition);
    *pllCurrentPosition = kUnknownMediaTime;

    const std::scoped_lock lock(m_setupLock);
    DVD_PLAYBACK_LOCATION2 location{};
    QV_PASS_FAILURE(m_navigator.Call(&IDvdInfo2::GetCurrentLocation, &location));
    *pllCurrentPosition = TimeCodeToPosition(location.TimeCode);
    return S_OK;
}

STDMETHODIMP CQVPCDvdContentHandler::GetDuration(LONGLONG* pllDuration)
{
    QV_RETURN_IF_NULL_OUT(pllDuration);
    *pllDuration = kUnknownMediaTime;

    const std::scoped_lock lock(m_setupLock);
    DVD_HMSF_TIMECODE time{};
    // The call demands a place for the flags; they are not used.
    ULONG ulTimeCodeFlags = 0;
    QV_PASS_FAILURE(m_navigator.Call(&IDvdInfo2::GetTotalTitleTime, &time, &ulTimeCodeFlags));
    *pllDuration = TimeCodeToPosition(time);
    return S_OK;
}
