/*
 * Translates between the host's parental levels, 0 to 7, and the navigator's, 1 to 8, and passes
 * on two-letter country codes. The disc's level and its waiting demand come from the shared
 * status, the player's level and country from the navigator. Selecting a level first answers a
 * waiting demand and then changes the player's own setting.
 */
#include "ContentHandlers/Dvd/DvdParentalLevel.h"

#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

namespace
{
// The host counts the levels from 0, the navigator from 1.
constexpr LONG kLevelCount = 8;
constexpr LONG kHighestLevel = kLevelCount - 1;
constexpr ULONG kNoRestriction = 0xFFFFFFFF;
constexpr size_t kCountryLength = 2;
} // namespace

STDMETHODIMP CDvdParentalLevel::GetParentalLevelCount(LONG* plCount)
{
    QV_RETURN_IF_NULL_OUT(plCount);
    *plCount = kLevelCount;
    return S_OK;
}

STDMETHODIMP CDvdParentalLevel::GetCurrentDiscParentalLevel(LONG* plLevel)
{
    QV_RETURN_IF_NULL_OUT(plLevel);
    *plLevel = m_host.status.GetDiscParentalLevel();
    return S_OK;
}

STDMETHODIMP CDvdParentalLevel::GetPlayerParentalLevel(LONG* plLevel)
{
    QV_RETURN_IF_NULL_OUT(plLevel);
    *plLevel = -1;

    // Stays outside 1 to 8 if the player has no limit, so the caller then gets -1. A navigator
    // level of 3 is reported as 2.
    ULONG ulLevel = kNoRestriction;
    BYTE country[kCountryLength]{};
    QV_RETURN_IF_FAILED(m_host.navigator.Call(&IDvdInfo2::GetPlayerParentalLevel, &ulLevel, country));
    if (ulLevel >= 1 && ulLevel <= kLevelCount)
        *plLevel = ulLevel - 1;
    return S_OK;
}

STDMETHODIMP CDvdParentalLevel::SelectParentalLevel(LONG lLevel)
{
    QV_RETURN_IF_FALSE(lLevel <= kHighestLevel, E_INVALIDARG);
    const CDvdNavigatorLink& navigator = m_host.navigator;
    // Taking the demand clears it, so it is answered once. If the disc demands 4, selecting 4 or
    // -1 accepts and selecting 2 declines.
    if (m_host.status.TakeParentalLevelDemand())
    {
        const bool bAccept = lLevel < 0 || lLevel >= m_host.status.GetDiscParentalLevel();
        QV_RETURN_IF_FAILED(navigator.Call(&IDvdControl2::AcceptParentalLevelChange, bAccept));
    }

    // Level 7 and negative levels both mean no restriction, so the notification is switched off as
    // well. Level 2 restricts and is sent as 3.
    const bool bRestricts = lLevel >= 0 && lLevel < kHighestLevel;
    QV_RETURN_IF_FAILED(navigator.Call(&IDvdControl2::SetOption, DVD_NotifyParentalLevelChange, bRestricts));
    return navigator.Call(&IDvdControl2::SelectParentalLevel, bRestricts ? lLevel + 1 : kNoRestriction);
}

STDMETHODIMP CDvdParentalLevel::SelectParentalCountry(BSTR bstrCountry)
try
{
    std::string country = ToNarrow(CComUtils::NullToEmpty(bstrCountry), CP_UTF8);
    // The length is counted after the conversion; a null string arrives here empty and is refused.
    QV_RETURN_IF_FALSE(country.size() == kCountryLength, E_FAIL);
    return m_host.navigator.Call(&IDvdControl2::SelectParentalCountry, reinterpret_cast<BYTE*>(country.data()));
}
QV_CATCH_RETURN()

STDMETHODIMP CDvdParentalLevel::GetPlayerParentalCountry(BSTR* pbstrCountry)
try
{
    QV_RETURN_IF_NULL_OUT(pbstrCountry);
    *pbstrCountry = nullptr;

    ULONG ulLevel = kNoRestriction;
    // The extra zero byte ends the string for ToWide, as the navigator fills in just the two
    // letters.
    BYTE country[kCountryLength + 1]{};
    QV_RETURN_IF_FAILED(m_host.navigator.Call(&IDvdInfo2::GetPlayerParentalLevel, &ulLevel, country));
    return CopyOut(ToWide(reinterpret_cast<const char*>(country), CP_UTF8), pbstrCountry);
}
QV_CATCH_RETURN()
