/*
 * Notes playback commands in the call record and answers queries from public fields or fixed
 * values. A few commands also change those fields, so a later query shows their effect: a time, a
 * button, the subpicture state, the parental settings and the directory. Most others leave the
 * state as it was. Some queries take a prepared answer by name, which lets a test make them fail.
 * Saved states carry the title from the current location into FakeDvdState and back into the
 * record.
 */
#include "Support/FakeDvdNavigator.h"

#include "Outside/NavigatorClasses.h"

namespace Support
{
namespace
{
std::string ToText(const DVD_HMSF_TIMECODE& time)
{
    // The unary plus turns each byte into an int; without it the stream would print a character.
    // Nothing is padded, so 1 hour, 30 minutes, 0 seconds and 12 frames give "1:30:0.12".
    std::ostringstream text;
    text << +time.bHours << ':' << +time.bMinutes << ':' << +time.bSeconds << '.' << +time.bFrames;
    return text.str();
}
} // namespace

STDMETHODIMP FakeDvdState::Load(IStream* pStream)
{
    ULONG count = 0;
    pStream->Read(&title, sizeof(title), &count);
    // Checks the byte count and not the result of Read, because a stream may report success after
    // delivering fewer bytes than asked.
    return count == sizeof(title) ? S_OK : STG_E_READFAULT;
}

// The base is initialized before m_outputs, so it reads the list before the move empties it.
CFakeDvdNavigator::CFakeDvdNavigator(std::vector<Output> outputs)
    : WithInterfaces(CLSID_KyDvdNavigator, outputs), m_outputs(std::move(outputs))
{
}

STDMETHODIMP CFakeDvdNavigator::SetDVDDirectory(LPCWSTR pszPath)
{
    Record("SetDVDDirectory", Narrow(pszPath));
    // The comparison is exact, including case. A refused path keeps the previous directory, and
    // the cause is left in the thread's last error beside the returned E_INVALIDARG.
    if (!acceptedDirectory.empty() && acceptedDirectory != pszPath)
    {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return E_INVALIDARG;
    }
    directory = pszPath;
    return S_OK;
}

STDMETHODIMP CFakeDvdNavigator::PlayAtTime(DVD_HMSF_TIMECODE* pTime, DWORD flags, IDvdCmd**)
{
    RETURN_IF_FAILED(Record("PlayAtTime", ToText(*pTime), flags));
    // Reached only if the noted command succeeded. The time code changes, while title and chapter
    // stay as they were.
    return ReturnValue(&location.TimeCode, *pTime);
}

STDMETHODIMP CFakeDvdNavigator::PlayAtTimeInTitle(ULONG title, DVD_HMSF_TIMECODE* pTime, DWORD flags, IDvdCmd**)
{
    // Unlike PlayAtTime, this leaves the location alone.
    return Record("PlayAtTimeInTitle", title, ToText(*pTime), flags);
}

STDMETHODIMP CFakeDvdNavigator::PlayChapterInTitle(ULONG title, ULONG chapter, DWORD flags, IDvdCmd**)
{
    return Record("PlayChapterInTitle", title, chapter, flags);
}

STDMETHODIMP CFakeDvdNavigator::SelectButton(ULONG button)
{
    RETURN_IF_FAILED(Record("SelectButton", button));
    return ReturnValue(&currentButton, button);
}

STDMETHODIMP CFakeDvdNavigator::SetSubpictureState(BOOL bShown, DWORD flags, IDvdCmd**)
{
    // Set before the call is noted, so the new state holds whatever result the record gives.
    subpicturesShown = bShown;
    return Record("SetSubpictureState", bShown, flags);
}

STDMETHODIMP CFakeDvdNavigator::SelectParentalLevel(ULONG level)
{
    parentalLevel = level;
    // The cast makes the level 0xFFFFFFFF appear in the record as -1.
    return Record("SelectParentalLevel", static_cast<LONG>(level));
}

STDMETHODIMP CFakeDvdNavigator::SelectParentalCountry(BYTE country[2])
{
    parentalCountry = {country[0], country[1]};
    return S_OK;
}

STDMETHODIMP CFakeDvdNavigator::SetState(IDvdState* pState, DWORD flags, IDvdCmd**)
{
    // The cast relies on the state being a FakeDvdState, such as one from GetState; another
    // implementation of IDvdState must not be passed.
    return Record("SetState", static_cast<FakeDvdState*>(pState)->title, flags);
}

STDMETHODIMP CFakeDvdNavigator::GetState(IDvdState** ppState)
{
    return CreateComObjectAs<FakeDvdState>(ppState, discId, location.TitleNum);
}

STDMETHODIMP CFakeDvdNavigator::GetCurrentLocation(DVD_PLAYBACK_LOCATION2* pLocation)
{
    *pLocation = location;
    // The location is filled in even when the prepared answer is a failure.
    return Answer("GetCurrentLocation");
}

STDMETHODIMP CFakeDvdNavigator::GetCurrentButton(ULONG* pAvailable, ULONG* pCurrent)
{
    *pAvailable = buttons;
    return ReturnValue(pCurrent, currentButton.load());
}

// The buttons are stacked, 50 apart.
STDMETHODIMP CFakeDvdNavigator::GetButtonRect(ULONG button, RECT* pRect)
{
    // Button 2 gives {100, 100, 300, 140}: 40 high, with 10 free before the next. Numbers run from
    // 1 to buttons, so 0 is refused.
    const LONG top = 50 * button;
    return button >= 1 && button <= buttons ? ReturnValue(pRect, RECT{100, top, 300, top + 40}) : VFW_E_DVD_NO_BUTTON;
}

STDMETHODIMP CFakeDvdNavigator::GetCurrentAngle(ULONG* pAvailable, ULONG* pCurrent)
{
    *pAvailable = angles;
    return ReturnValue(pCurrent, currentAngle);
}

STDMETHODIMP CFakeDvdNavigator::GetCurrentAudio(ULONG* pAvailable, ULONG* pCurrent)
{
    *pAvailable = audioLanguages.size();
    // Fixed; SelectAudioStream is noted but does not change it.
    return ReturnValue(pCurrent, 1);
}

STDMETHODIMP CFakeDvdNavigator::GetCurrentSubpicture(ULONG* pAvailable, ULONG* pCurrent, BOOL* pbDisabled)
{
    *pAvailable = subpictureLanguages.size();
    *pCurrent = 0;
    return ReturnValue(pbDisabled, !subpicturesShown);
}

STDMETHODIMP CFakeDvdNavigator::GetAudioLanguage(ULONG stream, LCID* pLanguage)
{
    return ReturnValue(pLanguage, audioLanguages.at(stream));
}

STDMETHODIMP CFakeDvdNavigator::GetSubpictureLanguage(ULONG stream, LCID* pLanguage)
{
    return ReturnValue(pLanguage, subpictureLanguages.at(stream));
}

STDMETHODIMP CFakeDvdNavigator::GetCurrentVideoAttributes(DVD_VideoAttributes* pAttributes)
{
    pAttributes->ulAspectX = aspectX;
    pAttributes->ulAspectY = 9;
    return S_OK;
}

STDMETHODIMP CFakeDvdNavigator::GetAudioAttributes(ULONG, DVD_AudioAttributes* pAttributes)
{
    // Comes first so that a prepared failure leaves the attributes untouched.
    RETURN_IF_FAILED(Answer("GetAudioAttributes"));
    pAttributes->AudioFormat = DVD_AudioFormat_DTS;
    pAttributes->bNumberOfChannels = 6;
    return S_OK;
}

STDMETHODIMP CFakeDvdNavigator::GetSubpictureAttributes(ULONG, DVD_SubpictureAttributes* pAttributes)
{
    return ReturnValue(&pAttributes->LanguageExtension, DVD_SP_EXT_Forced);
}

STDMETHODIMP CFakeDvdNavigator::GetDVDVolumeInfo(ULONG*, ULONG*, DVD_DISC_SIDE*, ULONG* pTitles)
{
    return ReturnValue(pTitles, 3);
}

STDMETHODIMP CFakeDvdNavigator::GetNumberOfChapters(ULONG title, ULONG* pChapters)
{
    // Title 1 has 2 chapters and title 3 has 6, so a test can tell the titles apart by their
    // count.
    return ReturnValue(pChapters, 2 * title);
}

STDMETHODIMP CFakeDvdNavigator::GetPlayerParentalLevel(ULONG* pLevel, BYTE country[2])
{
    std::ranges::copy(parentalCountry, country);
    return ReturnValue(pLevel, parentalLevel);
}

STDMETHODIMP CFakeDvdNavigator::GetDVDDirectory(LPWSTR pszPath, ULONG size, ULONG* pLength)
{
    Record("GetDVDDirectory", size);
    *pLength = directory.size() + 1;
    // The needed length, terminator included, is already stored here, so a caller with too little
    // room learns what to allocate. A path of 8 characters needs 9.
    if (*pLength > size)
        return E_INVALIDARG;
    std::copy_n(directory.c_str(), *pLength, pszPath);
    return S_OK;
}

STDMETHODIMP CFakeDvdNavigator::GetOutputPinNumber(LONG stream, LONG* pNumber)
{
    // Has no entry in the table below, so it must be turned away before the lookup.
    if (stream == DvdNavigatorStream_Other)
        return E_FAIL;
    constexpr Output kStreams[] = {Output::Audio, Output::Video, Output::Subpicture};
    // The pin number is the output's place in the constructor's list: with {Video, Audio}, the
    // audio entry gives 1.
    return ReturnValue(pNumber, std::ranges::find(m_outputs, kStreams[stream]) - m_outputs.begin());
}

STDMETHODIMP CFakeDvdNavigator::GetInfo(LONG query, ULONG* pValue)
{
    return query == 1024 ? ReturnValue(pValue, menus) : E_INVALIDARG;
}

STDMETHODIMP CFakeDvdNavigator::GetDriveRegion(ULONG* pRegions, ULONG* pChangeCounter)
{
    *pRegions = driveRegions;
    return ReturnValue(pChangeCounter, 4);
}
} // namespace Support
