/*
 * Keeps the navigator's last reported state in members that log under the handler's name, and
 * turns domains and operation masks into text for that log. Each public accessor takes the one
 * mutex for a short read or write, so values fetched by separate calls may belong to different
 * moments. Stills and parental demands work as pairs: one call records the event, and a later one
 * consumes it and tells whether an answer is due.
 */
#include "ContentHandlers/Dvd/DvdStatus.h"

#include "RuntimeLogger/NameTable.h"

namespace
{
constexpr QVRuntimeLogger::NamedValue kDomains[] = {
    {DVD_DOMAIN_FirstPlay, L"DVD_DOMAIN_FirstPlay"},
    {DVD_DOMAIN_VideoManagerMenu, L"DVD_DOMAIN_VideoManagerMenu"},
    {DVD_DOMAIN_VideoTitleSetMenu, L"DVD_DOMAIN_VideoTitleSetMenu"},
    {DVD_DOMAIN_Title, L"DVD_DOMAIN_Title"},
    {DVD_DOMAIN_Stop, L"DVD_DOMAIN_Stop"},
};

constexpr QVRuntimeLogger::NamedValue kUserOperations[] = {
    {UOP_FLAG_Play_Title_Or_AtTime, L"Play_Title_Or_AtTime"},
    {UOP_FLAG_Play_Chapter, L"Play_Chapter"},
    {UOP_FLAG_Play_Title, L"Play_Title"},
    {UOP_FLAG_Stop, L"Stop"},
    {UOP_FLAG_ReturnFromSubMenu, L"ReturnFromSubMenu"},
    {UOP_FLAG_Play_Chapter_Or_AtTime, L"Play_Chapter_Or_AtTime"},
    {UOP_FLAG_PlayPrev_Or_Replay_Chapter, L"PlayPrev_Or_Replay_Chapter"},
    {UOP_FLAG_PlayNext_Chapter, L"PlayNext_Chapter"},
    {UOP_FLAG_Play_Forwards, L"Play_Forwards"},
    {UOP_FLAG_Play_Backwards, L"Play_Backwards"},
    {UOP_FLAG_ShowMenu_Title, L"ShowMenu_Title"},
    {UOP_FLAG_ShowMenu_Root, L"ShowMenu_Root"},
    {UOP_FLAG_ShowMenu_SubPic, L"ShowMenu_SubPic"},
    {UOP_FLAG_ShowMenu_Audio, L"ShowMenu_Audio"},
    {UOP_FLAG_ShowMenu_Angle, L"ShowMenu_Angle"},
    {UOP_FLAG_ShowMenu_Chapter, L"ShowMenu_Chapter"},
    {UOP_FLAG_Resume, L"Resume"},
    {UOP_FLAG_Still_Off, L"Still_Off"},
    {UOP_FLAG_Pause_On, L"Pause_On"},
    {UOP_FLAG_Select_Audio_Stream, L"Select_Audio_Stream"},
    {UOP_FLAG_Select_SubPic_Stream, L"Select_SubPic_Stream"},
    {UOP_FLAG_Select_Angle, L"Select_Angle"},
    {UOP_FLAG_Select_Karaoke_Audio_Presentation_Mode, L"Select_Karaoke_Audio_Presentation_Mode"},
    {UOP_FLAG_Select_Video_Mode_Preference, L"Select_Video_Mode_Preference"},
};

template <class Member, class T>
Member MakeMember(T value, const wchar_t* pszName, const void* pHandler)
{
    // Supplies the arguments that all the members share, which leaves the constructor to give
    // value, name and handler.
    return Member(value, pszName, QVRuntimeLogger::Severity::Info, kLogCategory, pHandler, kDvdHandlerClassName);
}

bool Exchange(QVRuntimeLogger::LoggedMember<bool>& member, bool bValue)
{
    // Reading and writing are two steps, so the caller must hold the status lock around both.
    const bool bFormer = member;
    member = bValue;
    return bFormer;
}
} // namespace

std::wstring DvdDomainConverter::ToString(DVD_DOMAIN eDomain)
{
    return QVRuntimeLogger::NameOf(kDomains, eDomain, L"<invalid domain>");
}

std::wstring DvdUserOperationsConverter::ToString(ULONG ulProhibited)
{
    // The mask holds prohibitions, so it is inverted to list what is allowed. With only the Stop
    // bit set, every name but "Stop" may appear; 0 prohibits nothing.
    return QVRuntimeLogger::JoinFlagNames(kUserOperations, ~ulProhibited, L" | ");
}

// Until the first report the domain is Stop, no operation is prohibited and the disc has no
// parental level. Video starts as enabled, so a first SetVideoEnabled(true) is not a change.
CDvdStatus::CDvdStatus(const void* pHandler)
    : m_bStillState(MakeMember<Logged<bool>>(false, L"m_bStillState", pHandler)),
      m_bStillOffAvailable(MakeMember<Logged<bool>>(false, L"m_bStillOffAvailable", pHandler)),
      m_ValidUserOperations(MakeMember<decltype(m_ValidUserOperations)>(0, L"m_ValidUserOperations", pHandler)),
      m_CurrentDvdDomain(MakeMember<decltype(m_CurrentDvdDomain)>(DVD_DOMAIN_Stop, L"m_CurrentDvdDomain", pHandler)),
      m_lCurrentDiscParentalLevel(MakeMember<Logged<LONG>>(-1, L"m_lCurrentDiscParentalLevel", pHandler)),
      m_bParentalLevelMismatchPending(MakeMember<Logged<bool>>(false, L"m_bParentalLevelMismatchPending", pHandler)),
      m_bVideoEnabled(MakeMember<Logged<bool>>(true, L"m_bVideoEnabled", pHandler))
{
}

DVD_DOMAIN CDvdStatus::GetDomain() const
{
    const std::scoped_lock lock(m_lock);
    return m_CurrentDvdDomain;
}

void CDvdStatus::SetDomain(DVD_DOMAIN eDomain)
{
    const std::scoped_lock lock(m_lock);
    m_CurrentDvdDomain = eDomain;
}

bool CDvdStatus::IsInMenuDomain() const
{
    // GetDomain takes the lock and must not be called with it held, since std::mutex is not
    // recursive. The local copy keeps both comparisons on one value.
    const DVD_DOMAIN eDomain = GetDomain();
    return eDomain == DVD_DOMAIN_VideoManagerMenu || eDomain == DVD_DOMAIN_VideoTitleSetMenu;
}

bool CDvdStatus::IsInMenuOrTitleDomain() const
{
    const DVD_DOMAIN eDomain = GetDomain();
    // Relies on the numeric order of DVD_DOMAIN: the two menu domains and the title lie between
    // FirstPlay and Stop, which are both left out.
    return eDomain >= DVD_DOMAIN_VideoManagerMenu && eDomain <= DVD_DOMAIN_Title;
}

bool CDvdStatus::Allows(ULONG ulOperations) const
{
    const std::scoped_lock lock(m_lock);
    // One prohibited bit among several is enough for false; an empty mask is allowed in any case.
    return !(m_ValidUserOperations & ulOperations);
}

void CDvdStatus::SetProhibitedOperations(ULONG ulProhibited)
{
    const std::scoped_lock lock(m_lock);
    m_ValidUserOperations = ulProhibited;
}

bool CDvdStatus::IsStill() const
{
    const std::scoped_lock lock(m_lock);
    return m_bStillState;
}

void CDvdStatus::BeginStill(bool bWithoutButtons)
{
    const std::scoped_lock lock(m_lock);
    // The flag is only ever raised here. If a still with buttons follows before EndStill, the
    // earlier one can still be ended by StillOff.
    if (bWithoutButtons)
        m_bStillOffAvailable = true;
    m_bStillState = true;
}

bool CDvdStatus::EndStill()
{
    const std::scoped_lock lock(m_lock);
    // Both flags fall under one lock. A second call without a new still returns false, so StillOff
    // is not sent twice.
    const bool bStillOffAvailable = Exchange(m_bStillOffAvailable, false);
    m_bStillState = false;
    return bStillOffAvailable;
}

LONG CDvdStatus::GetDiscParentalLevel() const
{
    const std::scoped_lock lock(m_lock);
    return m_lCurrentDiscParentalLevel;
}

void CDvdStatus::DemandParentalLevel(LONG lLevel)
{
    const std::scoped_lock lock(m_lock);
    // Level and flag change under one lock, so whoever takes the demand finds its level already
    // stored.
    m_lCurrentDiscParentalLevel = lLevel;
    m_bParentalLevelMismatchPending = true;
}

bool CDvdStatus::TakeParentalLevelDemand()
{
    const std::scoped_lock lock(m_lock);
    // Only the flag is cleared; the disc's level stays readable for deciding on the answer.
    return Exchange(m_bParentalLevelMismatchPending, false);
}

bool CDvdStatus::SetVideoEnabled(bool bEnabled)
{
    const std::scoped_lock lock(m_lock);
    // The new value is stored either way. Starting from true, passing false returns true, and
    // passing false again returns false.
    return Exchange(m_bVideoEnabled, bEnabled) != bEnabled;
}
