// The navigator's graph events, which become the handler's status and the host's signals. Runs on the event thread.
#include "ContentHandlers/Dvd/QVPCDvdContentHandler.h"

#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"
#include "RuntimeLogger/Log.h"

#include <dvdevcod.h>

#include <bit>

namespace Signal = QVPC::Signal;

namespace
{
constexpr long EC_DVD_USER_DISPLAY_CHANGE = 0x10004; // Private to "Zolt DVD Navigator".
constexpr double kRateUnit = 10'000.0;

// Has no signal of its own; hosts know it as the value of the generic one.
constexpr auto kAnalogProtectionError = static_cast<ContentHandlerError>(6);

struct FatalError
{
    LONG lNavigatorError;
    ContentHandlerError eReported;
};

constexpr FatalError kFatalErrors[] = {
    {DVD_ERROR_Unexpected, ContentHandlerError::Unknown},
    {DVD_ERROR_CopyProtectFail, ContentHandlerError::CopyProtection},
    {DVD_ERROR_InvalidDVD1_0Disc, ContentHandlerError::Unknown},
    {DVD_ERROR_LowParentalLevel, ContentHandlerError::ParentalLevel},
    {DVD_ERROR_MacrovisionFail, kAnalogProtectionError},
    {DVD_ERROR_IncompatibleSystemAndDecoderRegions, ContentHandlerError::Unknown},
    {DVD_ERROR_IncompatibleDiscAndDecoderRegions, ContentHandlerError::Unknown},
};

void LogCurrentTime(DVD_HMSF_TIMECODE time)
{
    QV_LOG_INFO(L"EC_DVD_CURRENT_HMSF_TIME ( %02d:%02d:%02d )", time.bHours, time.bMinutes, time.bSeconds);
}
} // namespace

HRESULT CQVPCDvdContentHandler::HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    // The navigator's parameters have 32 bits, and may arrive without their sign extended.
    if (!HandleNavigatorEvent(lEventCode, static_cast<LONG>(lParam1), static_cast<LONG>(lParam2)))
        CNavigatorContentHandler::HandleDirectShowEvent(lEventCode, lParam1, lParam2);

    CheckVideoSizeChanged();
    const std::scoped_lock lock(m_setupLock);
    SetPlaybackState();
    return S_OK;
}

// False for an event that is the engine's.
bool CQVPCDvdContentHandler::HandleNavigatorEvent(long lEventCode, LONG lParam1, LONG lParam2)
{
    switch (lEventCode)
    {
    case EC_DVD_DOMAIN_CHANGE:
        OnDomainChange(static_cast<DVD_DOMAIN>(lParam1));
        break;
    case EC_DVD_TITLE_CHANGE:
        OnTitleChange(lParam1 - 1);
        break;
    case EC_DVD_CHAPTER_START:
        QV_LOG_INFO(L"Chapter changed to %d", lParam1 - 1);
        FireSimpleSignal(Signal::ChapterStart);
        FireSimpleSignal(Signal::Update);
        break;
    case EC_DVD_AUDIO_STREAM_CHANGE:
        SetAudioPlaybackAvailable(lParam1 >= 0);
        FireSimpleSignal(Signal::UpdateAvailableAudioStreams);
        break;
    case EC_DVD_SUBPICTURE_STREAM_CHANGE:
        FireSimpleSignal(Signal::UpdateAvailableSubpictureStreams);
        break;
    case EC_DVD_ANGLE_CHANGE:
    case EC_DVD_ANGLES_AVAILABLE:
        FireSimpleSignal(Signal::UpdateAvailableAngles);
        break;
    case EC_DVD_BUTTON_CHANGE:
        FireSimpleSignal(Signal::Update);
        break;
    case EC_DVD_VALID_UOPS_CHANGE:
        m_status.SetProhibitedOperations(lParam1);
        QV_LOG_TRACE(L"Valid User Operation changed to 0x%X", lParam1);
        FireSimpleSignal(Signal::Update);
        break;
    case EC_DVD_STILL_ON:
        m_status.BeginStill(lParam1 != 0);
        FireSimpleSignal(Signal::Update);
        break;
    case EC_DVD_STILL_OFF:
        m_status.EndStill();
        FireSimpleSignal(Signal::Update);
        break;
    case EC_DVD_ERROR:
        OnNavigatorError(lParam1);
        break;
    case EC_DVD_WARNING:
        if (lParam1 == DVD_WARNING_Read)
            AbortPlayback(ContentHandlerError::Read);
        break;
    case EC_DVD_NO_FP_PGC: // The disc does not start by itself.
        m_navigator.Call(&IDvdControl2::PlayTitle, 1, DVD_CMD_FLAG_None, nullptr);
        FireSimpleSignal(Signal::Update);
        break;
    case EC_DVD_PLAYBACK_RATE_CHANGE:
        OnRateChange(lParam1 / kRateUnit);
        break;
    case EC_DVD_PARENTAL_LEVEL_CHANGE:
        m_status.DemandParentalLevel(lParam1 > 1 ? lParam1 - 1 : -1);
        FireErrorSignal(ContentHandlerError::ParentalLevel);
        break;
    case EC_DVD_DISC_EJECTED:
        AbortPlayback(ContentHandlerError::DiskEjected);
        break;
    case EC_DVD_CURRENT_HMSF_TIME:
        LogCurrentTime(std::bit_cast<DVD_HMSF_TIMECODE>(lParam1));
        break;
    case EC_DVD_USER_DISPLAY_CHANGE:
        QV_LOG_INFO(L"EC_DVD_USER_DISPLAY_CHANGE: %d x %d", lParam1, lParam2);
        break;
    default:
        return false;
    }
    return true;
}

void CQVPCDvdContentHandler::OnDomainChange(DVD_DOMAIN eDomain)
{
    m_status.SetDomain(eDomain);
    if (eDomain == DVD_DOMAIN_Stop)
        CompletePlayback();
    else if (eDomain != DVD_DOMAIN_FirstPlay && !m_status.IsInMenuOrTitleDomain())
        QV_LOG_TRACE(L"Unhandled DVD domain change");

    QV_LOG_TRACE(L"Domain changed to 0x%X", eDomain);
    FireSimpleSignal(Signal::DomainChanged);
    CheckVideoEnabled();
    FireSimpleSignal(Signal::Update);
}

// A domain without a picture has no aspect ratio.
void CQVPCDvdContentHandler::CheckVideoEnabled()
{
    DVD_VideoAttributes attributes{};
    m_navigator.Call(&IDvdInfo2::GetCurrentVideoAttributes, &attributes);
    const LONGLONG llAspectX = attributes.ulAspectX;
    const LONGLONG llAspectY = attributes.ulAspectY;
    if ((llAspectX == 0) != (llAspectY == 0))
        QV_LOG_ERROR(L"Invalid aspect ratio: %I64d/%I64d", llAspectX, llAspectY);

    const bool bEnabled = llAspectX != 0 && llAspectY != 0;
    if (m_status.SetVideoEnabled(bEnabled))
        FireSimpleSignal(bEnabled ? Signal::VideoEnabled : Signal::VideoDisabled);
}

void CQVPCDvdContentHandler::OnTitleChange(LONG lTitleIndex)
{
    if (m_pElementSelectionProvider)
    {
        using namespace QVPC::ElementSelection;
        for (const wchar_t* pszSelection : {Titles, Playlists, VirtualPlaylists})
            m_pElementSelectionProvider->SetCurrentElement(pszSelection, lTitleIndex);
    }
    QV_LOG_INFO(L"Title changed to %d", lTitleIndex);
    FireSimpleSignal(Signal::TitleChanged);
    FireSimpleSignal(Signal::Update);
}

// The lock keeps a change of speed by the host from coming between the reading and the writing of the factors.
void CQVPCDvdContentHandler::OnRateChange(double dblRate)
{
    const std::scoped_lock lock(m_setupLock);
    CurrentSpeedChanged({dblRate, m_speeds.GetFactors().dblTimeStretch});
}

void CQVPCDvdContentHandler::OnNavigatorError(LONG lError)
{
    const auto fatal = std::ranges::find(kFatalErrors, lError, &FatalError::lNavigatorError);
    if (fatal != std::end(kFatalErrors))
        AbortPlayback(fatal->eReported);
    else if (lError == DVD_ERROR_InvalidDiscRegion) // The host may change the drive's region and go on.
        FireErrorSignal(ContentHandlerError::InvalidRegion);
    FireSimpleSignal(Signal::Update);
}
