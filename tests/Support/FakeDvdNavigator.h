// Stands in for "Zolt DVD Navigator", with a disc of three titles. Commands are noted with their arguments and, last,
// their command flags; queries are answered from the public members.
#pragma once

#include "Outside/DvdNavigator.h"
#include "Outside/RateControl.h"
#include "Support/FakeNavigator.h"

namespace Support
{
// The navigator's saved state: a disc and a title.
class FakeDvdState : public CComObjectRootEx<CComMultiThreadModel>, public IDvdState, public IPersistStream
{
public:
    // Reported by GetClassID, as IPersistStream requires, so that whoever stores the state can
    // name its class.
    static constexpr CLSID kClass = {0x5d1c0b6e, 0x27a4, 0x4c19, {0x9b, 0x30, 0x6e, 0x81, 0xf2, 0x4a, 0x0d, 0x57}};

    // Requests for interfaces outside this list fail, including plain IPersist, although
    // IPersistStream derives from it.
    BEGIN_COM_MAP(FakeDvdState)
        COM_INTERFACE_ENTRY(IDvdState)
        COM_INTERFACE_ENTRY(IPersistStream)
    END_COM_MAP()

    explicit FakeDvdState(ULONGLONG disc = 0, ULONG savedTitle = 0) : title(savedTitle), m_disc(disc) {}

    STDMETHODIMP GetDiscID(ULONGLONG* pDisc) override { return ReturnValue(pDisc, m_disc); }
    STDMETHODIMP GetParentalLevel(ULONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetClassID(CLSID* pClass) override { return ReturnValue(pClass, kClass); }
    // S_OK means "changed since the last save", so a caller that asks first will save the state
    // every time.
    STDMETHODIMP IsDirty() override { return S_OK; }
    STDMETHODIMP Load(IStream* pStream) override;
    // Writes the title alone, in the same raw form that Load reads. A change to one of them needs
    // the same change to the other.
    STDMETHODIMP Save(IStream* pStream, BOOL) override { return pStream->Write(&title, sizeof(title), nullptr); }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }

    // Not const, because Load overwrites it.
    ULONG title;

private:
    // Neither saved nor loaded: a state built with the default arguments still reports disc 0
    // after Load, whatever disc the saved one came from.
    const ULONGLONG m_disc;
};

// It also answers for the two audio filters that smooth speeds need; hide those interfaces for a graph without them.
class CFakeDvdNavigator
    : public WithInterfaces<WithNavigatorControl<CFakeNavigator, IDvdControl2>, IDvdInfo2, IDvdNavigatorOutputPins,
                            IDvdNavigatorContentProtection, IDvdNavigatorApplicationWindow, IDvdNavigatorInfo,
                            IDvdNavigatorRelativeButtons, IDVDRegionControl, ITimeStretch, IAudioTimeStretch>
{
public:
    // The order of the outputs decides the numbers that GetOutputPinNumber reports. By default
    // audio is 0, video 1 and subpicture 2.
    explicit CFakeDvdNavigator(std::vector<Output> outputs = {Output::Audio, Output::Video, Output::Subpicture});

    // The folder that opens; empty for any.
    std::wstring acceptedDirectory;
    // The last path that SetDVDDirectory accepted, and what GetDVDDirectory returns. Empty until
    // then, for which the reported length is 1, the terminator alone.
    std::wstring directory;
    // Stays null until SetApplicationWindow is called, so a test can see whether and with which
    // window that happened.
    HWND applicationWindow = nullptr;
    // Goes into the states that GetState creates; a state taken earlier keeps its old value.
    ULONGLONG discId = 0xFF;
    LONG contentProtection = DvdContentProtection_None;
    // What GetInfo returns for query 1024, the one query it accepts.
    ULONG menus = 0;
    ULONG prohibitedOperations = 0;
    // The fields not named start at zero. TitleNum is also the title that GetState saves, and
    // PlayAtTime replaces the TimeCode.
    DVD_PLAYBACK_LOCATION2 location{.TitleNum = 1, .ChapterNum = 1};
    // Hours, minutes, seconds and frames: one and a half hours and 12 frames.
    DVD_HMSF_TIMECODE titleTime{1, 30, 0, 12};
    // Atomic, so a test may change the shape while another thread queries it. The height part is
    // fixed at 9, so the default is 16:9.
    std::atomic<ULONG> aspectX = 16;
    // At 0, GetButtonRect refuses every number.
    ULONG buttons = 4;
    // Counts from 1. SelectButton stores its argument without comparing it with buttons; the
    // relative and position commands leave it alone.
    std::atomic<ULONG> currentButton = 1;
    ULONG angles = 3;
    // SelectAngle is noted but does not change this, so a test sets it when the new angle should
    // show up in GetCurrentAngle.
    ULONG currentAngle = 3;
    std::vector<LCID> audioLanguages{0x409, 0x407}; // The streams are DTS; only the first can be selected.
    std::vector<LCID> subpictureLanguages{0x40C};
    // GetCurrentSubpicture reports the opposite, as its disabled flag.
    BOOL subpicturesShown = TRUE;
    // Changed by SelectParentalLevel and read back by GetPlayerParentalLevel together with the
    // country.
    ULONG parentalLevel = 0xFFFFFFFF;
    // Two raw bytes without a terminator. Setting them is not noted, so a test checks this field
    // and not the record.
    std::array<BYTE, 2> parentalCountry{};
    ULONG discRegions = 0;
    ULONG driveRegions = 0;
    BOOL discPlayable = TRUE;

    // IDvdControl2
    STDMETHODIMP SetDVDDirectory(LPCWSTR pszPath) override;
    STDMETHODIMP PlayAtTime(DVD_HMSF_TIMECODE* pTime, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP PlayAtTimeInTitle(ULONG title, DVD_HMSF_TIMECODE* pTime, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP PlayChapterInTitle(ULONG title, ULONG chapter, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP SelectButton(ULONG button) override;
    STDMETHODIMP SetSubpictureState(BOOL bShown, DWORD flags, IDvdCmd**) override;
    STDMETHODIMP SelectParentalLevel(ULONG level) override;
    STDMETHODIMP SelectParentalCountry(BYTE country[2]) override;
    STDMETHODIMP SetState(IDvdState* pState, DWORD flags, IDvdCmd**) override;

// Defines an override that does nothing but record its own name and the listed arguments. The
// parameter list comes in parentheses so that its commas do not split the macro's arguments.
// __VA_OPT__ adds the comma after the name only if arguments follow: StillOff becomes
// Record("StillOff"), and PlayNextChapter becomes Record("PlayNextChapter", flags).
#define NOTED(Name, parameters, ...)                                                                                   \
    STDMETHODIMP Name parameters override                                                                              \
    {                                                                                                                  \
        return Record(#Name __VA_OPT__(, ) __VA_ARGS__);                                                               \
    }
// For commands with one value, flags and an unused command object: PlayTitle becomes
// Record("PlayTitle", value, flags), which keeps the flags last.
#define NOTED_COMMAND(Name, Type) NOTED(Name, (Type value, DWORD flags, IDvdCmd**), value, flags)

    // A command that must also change a field cannot use these macros; it needs a body of its own,
    // as SelectButton has.
    NOTED_COMMAND(PlayTitle, ULONG)
    NOTED_COMMAND(PlayChapter, ULONG)
    NOTED_COMMAND(PlayForwards, double)
    NOTED_COMMAND(PlayBackwards, double)
    NOTED_COMMAND(ShowMenu, DVD_MENU_ID)
    NOTED_COMMAND(SelectAudioStream, ULONG)
    NOTED_COMMAND(SelectSubpictureStream, ULONG)
    NOTED_COMMAND(SelectAngle, ULONG)
    NOTED(PlayPrevChapter, (DWORD flags, IDvdCmd**), flags)
    NOTED(PlayNextChapter, (DWORD flags, IDvdCmd**), flags)
    NOTED(Resume, (DWORD flags, IDvdCmd**), flags)
    NOTED(SelectRelativeButton, (DVD_RELATIVE_BUTTON button), button)
    NOTED(ActivateButton, ())
    NOTED(SelectAndActivateButton, (ULONG button), button)
    NOTED(StillOff, ())
    NOTED(Pause, (BOOL bPause), bPause)
    NOTED(ActivateAtPosition, (POINT point), point.x, point.y)
    NOTED(SelectAtPosition, (POINT point), point.x, point.y)
    NOTED(AcceptParentalLevelChange, (BOOL bAccept), bAccept)
    NOTED(SetOption, (DVD_OPTION_FLAG option, BOOL bOn), option, bOn)
    NOTED(SelectVideoModePreference, (ULONG mode), mode)
    NOTED(SelectDefaultMenuLanguage, (LCID language), language)
    NOTED(SelectDefaultAudioLanguage, (LCID language, DVD_AUDIO_LANG_EXT extension), language, extension)
    NOTED(SelectDefaultSubpictureLanguage, (LCID language, DVD_SUBPICTURE_LANG_EXT extension), language, extension)

    // The commands of the other interfaces
    NOTED(ActivateAtRelativePosition, (float x, float y), x, y)
    NOTED(SelectAtRelativePosition, (float x, float y), x, y)
    NOTED(SetDriveRegion, (ULONG barredRegions), barredRegions)
    NOTED(SetSpeed, (float speed), speed)
    NOTED(SetTimeStretchRate, (double rate), rate)

#undef NOTED_COMMAND
#undef NOTED

    // IDvdInfo2
    STDMETHODIMP GetCurrentLocation(DVD_PLAYBACK_LOCATION2* pLocation) override;
    // Gives the same time for whichever title is current, and leaves the second output unwritten.
    STDMETHODIMP GetTotalTitleTime(DVD_HMSF_TIMECODE* pTime, ULONG*) override { return ReturnValue(pTime, titleTime); }
    STDMETHODIMP GetCurrentButton(ULONG* pAvailable, ULONG* pCurrent) override;
    STDMETHODIMP GetButtonRect(ULONG button, RECT* pRect) override;
    STDMETHODIMP GetCurrentAngle(ULONG* pAvailable, ULONG* pCurrent) override;
    STDMETHODIMP GetCurrentAudio(ULONG* pAvailable, ULONG* pCurrent) override;
    STDMETHODIMP GetCurrentSubpicture(ULONG* pAvailable, ULONG* pCurrent, BOOL* pbDisabled) override;
    // A test sets the field to have operations reported as prohibited; the commands here do not
    // consult it and are noted all the same.
    STDMETHODIMP GetCurrentUOPS(ULONG* pProhibited) override { return ReturnValue(pProhibited, prohibitedOperations); }
    STDMETHODIMP GetAudioLanguage(ULONG stream, LCID* pLanguage) override;
    STDMETHODIMP GetSubpictureLanguage(ULONG stream, LCID* pLanguage) override;
    STDMETHODIMP GetCurrentVideoAttributes(DVD_VideoAttributes* pAttributes) override;
    STDMETHODIMP GetAudioAttributes(ULONG, DVD_AudioAttributes* pAttributes) override;
    STDMETHODIMP GetSubpictureAttributes(ULONG, DVD_SubpictureAttributes* pAttributes) override;
    STDMETHODIMP GetDVDVolumeInfo(ULONG*, ULONG*, DVD_DISC_SIDE*, ULONG* pTitles) override;
    STDMETHODIMP GetNumberOfChapters(ULONG title, ULONG* pChapters) override;
    STDMETHODIMP GetPlayerParentalLevel(ULONG* pLevel, BYTE country[2]) override;
    STDMETHODIMP GetDVDDirectory(LPWSTR pszPath, ULONG size, ULONG* pLength) override;
    // Stream 0 alone is enabled, so with the two default languages the second is listed but
    // reported as not selectable.
    STDMETHODIMP IsAudioStreamEnabled(ULONG stream, BOOL* pbOn) override { return ReturnValue(pbOn, stream == 0); }
    STDMETHODIMP IsSubpictureStreamEnabled(ULONG, BOOL* pbOn) override { return ReturnValue(pbOn, TRUE); }
    STDMETHODIMP GetState(IDvdState** ppState) override;

    // The queries of the other interfaces
    STDMETHODIMP GetOutputPinNumber(LONG stream, LONG* pNumber) override;
    STDMETHODIMP GetDiscContentProtectionSystem(LONG* pType) override { return ReturnValue(pType, contentProtection); }
    // ReturnValue serves as a setter here: the field is the target and the argument the value.
    STDMETHODIMP SetApplicationWindow(HWND hwnd) override { return ReturnValue(&applicationWindow, hwnd); }
    STDMETHODIMP GetInfo(LONG query, ULONG* pValue) override;
    STDMETHODIMP GetDriveRegion(ULONG* pRegions, ULONG* pChangeCounter) override;
    STDMETHODIMP GetDiscRegion(ULONG* pBarredRegions) override
    {
        // A success fills in the regions, while a failure leaves the output untouched. The first
        // Answer picks the branch and a second one supplies the failure code, so both calls need
        // to give the same result.
        return SUCCEEDED(Answer("GetDiscRegion")) ? ReturnValue(pBarredRegions, discRegions) : Answer("GetDiscRegion");
    }
    // Set independently of the region fields: changing discRegions or driveRegions does not alter
    // this answer.
    STDMETHODIMP IsDiscPlayable(BOOL* pbPlayable) override { return ReturnValue(pbPlayable, discPlayable); }

    // The interfaces declare these as pure virtual, so they need an override even where no test
    // calls them; otherwise the class would be abstract and could not be created.
    UNUSED_METHOD(GetSpeed, float*)
    UNUSED_METHOD(ReturnFromSubmenu, DWORD, IDvdCmd**)
    UNUSED_METHOD(ReplayChapter, DWORD, IDvdCmd**)
    UNUSED_METHOD(SelectKaraokeAudioPresentationMode, ULONG)
    UNUSED_METHOD(PlayChaptersAutoStop, ULONG, ULONG, ULONG, DWORD, IDvdCmd**)
    UNUSED_METHOD(PlayPeriodInTitleAutoStop, ULONG, DVD_HMSF_TIMECODE*, DVD_HMSF_TIMECODE*, DWORD, IDvdCmd**)
    UNUSED_METHOD(SetGPRM, ULONG, WORD, DWORD, IDvdCmd**)
    UNUSED_METHOD(GetCurrentDomain, DVD_DOMAIN*)
    UNUSED_METHOD(GetAllSPRMs, SPRMARRAY*)
    UNUSED_METHOD(GetAllGPRMs, GPRMARRAY*)
    UNUSED_METHOD(GetTitleAttributes, ULONG, DVD_MenuAttributes*, DVD_TitleAttributes*)
    UNUSED_METHOD(GetVMGAttributes, DVD_MenuAttributes*)
    UNUSED_METHOD(GetKaraokeAttributes, ULONG, DVD_KaraokeAttributes*)
    UNUSED_METHOD(GetDVDTextNumberOfLanguages, ULONG*)
    UNUSED_METHOD(GetDVDTextLanguageInfo, ULONG, ULONG*, LCID*, DVD_TextCharSet*)
    UNUSED_METHOD(GetDVDTextStringAsNative, ULONG, ULONG, BYTE*, ULONG, ULONG*, DVD_TextStringType*)
    UNUSED_METHOD(GetDVDTextStringAsUnicode, ULONG, ULONG, WCHAR*, ULONG, ULONG*, DVD_TextStringType*)
    UNUSED_METHOD(GetTitleParentalLevels, ULONG, ULONG*)
    UNUSED_METHOD(GetDiscID, LPCWSTR, ULONGLONG*)
    UNUSED_METHOD(GetMenuLanguages, LCID*, ULONG, ULONG*)
    UNUSED_METHOD(GetButtonAtPosition, POINT, ULONG*)
    UNUSED_METHOD(GetCmdFromEvent, LONG_PTR, IDvdCmd**)
    UNUSED_METHOD(GetDefaultMenuLanguage, LCID*)
    UNUSED_METHOD(GetDefaultAudioLanguage, LCID*, DVD_AUDIO_LANG_EXT*)
    UNUSED_METHOD(GetDefaultSubpictureLanguage, LCID*, DVD_SUBPICTURE_LANG_EXT*)
    UNUSED_METHOD(GetDecoderCaps, DVD_DECODER_CAPS*)

private:
    // The same list that the base received for its pins. GetOutputPinNumber searches it, so it is
    // const: a later change would make the reported numbers disagree with the pins.
    const std::vector<Output> m_outputs;
};
} // namespace Support
