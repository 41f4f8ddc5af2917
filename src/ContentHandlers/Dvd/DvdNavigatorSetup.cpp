/*
 * Prepares a DVD navigator for playing: it learns which output pin carries which stream, points
 * the navigator at the disc's folder and applies the default languages from the settings. The
 * functions share no state and work on the interfaces handed to them. Missing pin answers fall
 * back to preset numbers, whereas an unusable folder or a refused language is returned as a
 * failure.
 */
#include "ContentHandlers/Dvd/DvdNavigatorSetup.h"

#include "Media/MediaSourceHelpers.h"
#include "Outside/DvdNavigator.h"
#include "RuntimeLogger/Log.h"

namespace
{
bool TryDirectory(IDvdControl2* pDvdControl2, const std::wstring& path)
{
    if (SUCCEEDED(pDvdControl2->SetDVDDirectory(path.c_str())))
        return true;
    QV_LOG_INFO(L"Could not initialize source path: %s", path);
    return false;
}
} // namespace

DvdOutputPins AskForOutputPins(IBaseFilter* pNavigator)
{
    DvdOutputPins pins{.lAudio = 0, .lVideo = 1, .lSubpicture = 2};
    const CComQIPtr<IDvdNavigatorOutputPins> pOutputPins(pNavigator);
    if (!pOutputPins)
        return pins;

    // Receives the answer for the "other" stream, which no caller gets to see.
    LONG lNeverRendered = 3;
    const std::pair<DvdNavigatorStream, LONG*> questions[] = {{DvdNavigatorStream_Video, &pins.lVideo},
                                                              {DvdNavigatorStream_Audio, &pins.lAudio},
                                                              {DvdNavigatorStream_Subpicture, &pins.lSubpicture},
                                                              {DvdNavigatorStream_Other, &lNeverRendered}};
    // The first refusal ends the questions. If audio is refused, subpicture is not asked for and
    // stays at 2, while video keeps its answer.
    for (const auto& [eStream, plPinNumber] : questions)
    {
        if (FAILED(pOutputPins->GetOutputPinNumber(eStream, plPinNumber)))
            break;
    }
    return pins;
}

HRESULT ConfigNavigatorSource(IBaseFilter* pNavigator, IQVPCMediaSource* pSource)
{
    QV_RETURN_IF_NULL(pNavigator);
    CComPtr<IDvdControl2> pDvdControl2;
    QV_RETURN_IF_FAILED(pNavigator->QueryInterface(IID_PPV_ARGS(&pDvdControl2)));
    CComBSTR bstrPath;
    QV_RETURN_IF_FAILED(MediaSource::GetLocalPath(pSource, &bstrPath));

    // The separator has to be there before the second attempt: "D:\Film" becomes "D:\Film\" and
    // then "D:\Film\VIDEO_TS".
    std::wstring path(bstrPath.View());
    if (!path.empty() && !path.ends_with(L'\\'))
        path += L'\\';
    // A failure even when the navigator has left no system error behind.
    if (!TryDirectory(pDvdControl2, path) && !TryDirectory(pDvdControl2, path + L"VIDEO_TS"))
        return MAKE_HRESULT(SEVERITY_ERROR, FACILITY_WIN32, LOWORD(GetLastError()));

    QV_LOG_INFO(L"Configuring the DVD Navigator to send HMSF timecode events");
    // Optional: a refusal is logged, and the source still counts as configured.
    QV_LOG_IF_FAILED(pDvdControl2->SetOption(DVD_HMSF_TimeCodeEvents, TRUE));
    return S_OK;
}

HRESULT SelectDefaultLanguages(IDvdControl2* pDvdControl2, const CQVPCGraphSettings& settings)
{
    // A negative setting leaves the navigator's own default alone; 0 is passed on like any other
    // value.
    if (const long lLanguage = settings.m_lDefaultMenuLanguage; lLanguage >= 0)
        QV_RETURN_IF_FAILED(pDvdControl2->SelectDefaultMenuLanguage(lLanguage));
    if (const long lLanguage = settings.m_lDefaultAudioLanguage; lLanguage >= 0)
        QV_RETURN_IF_FAILED(pDvdControl2->SelectDefaultAudioLanguage(lLanguage, DVD_AUD_EXT_NotSpecified));
    if (const long lLanguage = settings.m_lDefaultSubpictureLanguage; lLanguage >= 0)
        QV_RETURN_IF_FAILED(pDvdControl2->SelectDefaultSubpictureLanguage(lLanguage, DVD_SP_EXT_NotSpecified));
    return S_OK;
}
