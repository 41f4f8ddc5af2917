#include "ContentHandlerBase/Engine/Settings/AudioRemix.h"

#include "Outside/AudioFilters.h"
#include "Outside/AudioProcessing.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>
#include <string>

namespace
{
using Speakers = ESpeakerConfiguration;

struct SpeakerSetup
{
    Speakers eSpeakers;
    KyAudioSpeakerMode eMode;
    DWORD dwChannelMask;
    const char* pszArguments; // For the log.
};

constexpr SpeakerSetup kSpeakerSetups[] = {
    {Speakers::Headphone, KyAudioSpeakerHeadphone, 0x3, "KyAudioSpeakerHeadphone,KSAUDIO_SPEAKER_STEREO"},
    {Speakers::Stereo, KyAudioSpeakerNormal, 0x3, "KyAudioSpeakerNormal,KSAUDIO_SPEAKER_STEREO"},
    {Speakers::Spdif, KyAudioSpeakerNormal, 0x3, "KyAudioSpeakerNormal,KSAUDIO_SPEAKER_STEREO"},
    {Speakers::Quad, KyAudioSpeakerNormal, 0x33, "KyAudioSpeakerNormal,KSAUDIO_SPEAKER_QUAD"},
    {Speakers::Surround, KyAudioSpeakerNormal, 0x107, "KyAudioSpeakerNormal,KSAUDIO_SPEAKER_SURROUND"},
    {Speakers::FiveChannel, KyAudioSpeakerNormal, 0x37, "KyAudioSpeakerNormal, VUZUROZA_KSAUDIO_SPEAKER_5"},
    {Speakers::SixChannel, KyAudioSpeakerNormal, 0x3F, "KyAudioSpeakerNormal,KSAUDIO_SPEAKER_5POINT1"},
    {Speakers::SevenChannel, KyAudioSpeakerNormal, 0x13F, "KyAudioSpeakerNormal, VUZUROZA_KSAUDIO_SPEAKER_6POINT1"},
    {Speakers::EightChannel, KyAudioSpeakerNormal, 0x63F,
     "KyAudioSpeakerNormal, VUZUROZA_KSAUDIO_SPEAKER_7POINT1_SURROUND"},
};

// An argument of a remix call, with its text for the log.
struct Remix
{
    KyAudioRemixType eType;
    const char* pszText;
};
#define REMIX(type) (Remix{type, #type})

bool IsStereoSpeakers(Speakers eSpeakers)
{
    return eSpeakers == Speakers::Stereo || eSpeakers == Speakers::Spdif;
}

bool HasTwoChannels(Speakers eSpeakers)
{
    return eSpeakers == Speakers::Headphone || IsStereoSpeakers(eSpeakers);
}

Remix ChooseDownmix(Speakers eSpeakers, EDownmixMode eMode, bool bIsKyAudio2)
{
    if (eMode == EDownmixMode::Basic)
        return REMIX(bIsKyAudio2 ? KyAudioDownmixDecoder : KyAudioRemixBasic);
    if (eMode == EDownmixMode::ZoltSurround)
        return HasTwoChannels(eSpeakers) ? REMIX(KyAudioDownmixMovieMaxx) : REMIX(KyAudioDownmixMovie);
    if (eMode == EDownmixMode::Headphone && eSpeakers == Speakers::Headphone)
        return REMIX(KyAudioDownmixHeadphoneMaxx);
    if (eMode == EDownmixMode::VirtualSpeaker && IsStereoSpeakers(eSpeakers))
        return REMIX(KyAudioDownmixVirtualSpeakerMaxx);
    if (eMode == EDownmixMode::Ac3SurroundCompatible && IsStereoSpeakers(eSpeakers))
        return REMIX(KyAudioDownmixDecSurround);
    return REMIX(KyAudioRemixDefault);
}

Remix ChooseUpmix(Speakers eSpeakers, EUpmixMode eMode, bool bIsKyAudio2)
{
    if (eMode == EUpmixMode::Basic || HasTwoChannels(eSpeakers))
        return REMIX(bIsKyAudio2 ? KyAudioRemixNone : KyAudioRemixBasic);
    if (eMode == EUpmixMode::ZoltSurround)
        return REMIX(KyAudioUpmixMovie);
    if (eMode == EUpmixMode::Ac3Prologic1 && (eSpeakers == Speakers::Quad || eSpeakers == Speakers::Surround))
        return REMIX(KyAudioUpmixPrologic);
    if (eMode == EUpmixMode::Ac3Prologic2 && eSpeakers == Speakers::FiveChannel)
        return REMIX(KyAudioUpmixPrologic);
    if (eMode == EUpmixMode::Ac3DigitalEx && eSpeakers == Speakers::SevenChannel)
        return REMIX(KyAudioUpmixEx7);
    if (eMode == EUpmixMode::Ac3DigitalEx && eSpeakers == Speakers::EightChannel)
        return REMIX(KyAudioUpmixEx8);
    return REMIX(KyAudioRemixDefault);
}

std::string CallText(const char* pszStart, const char* pszArguments)
{
    return std::string("pKyAudioRemix->") + pszStart + pszArguments + ")";
}

// Logs the filter's name. A filter that cannot tell its name or class counts as another one.
bool IdentifyAudioDecoder2(IBaseFilter* pFilter)
{
    FILTER_INFO filterInfo{};
    const HRESULT hr = QV_LOG_IF_FAILED(pFilter->QueryFilterInfo(&filterInfo));
    CComPtr<IFilterGraph>().Attach(filterInfo.pGraph);
    QV_LOG_INFO(L"Configuring Audio Filter: %s", filterInfo.achName);

    CLSID clsid{};
    return SUCCEEDED(hr) && SUCCEEDED(QV_LOG_IF_FAILED_EXPR(pFilter->GetClassID(&clsid))) &&
           clsid == CLSID_KyAudioDecoder2;
}

HRESULT SetSpdif(IBaseFilter* pFilter, bool bSpdif)
{
    CComPtr<IKyAudioControl> pKyAudioControl;
    QV_RETURN_IF_FAILED(pFilter->QueryInterface(&pKyAudioControl));
    QV_RETURN_IF_FAILED_AS("call", "pKyAudioControl->SetSpdif((m_eAudioOutputHardware==AOH_SPDIF) ? TRUE : FALSE)",
                           pKyAudioControl->SetSpdif(bSpdif));
    return S_OK;
}
} // namespace

HRESULT ConfigAudioFilter(IBaseFilter* pFilter, ESpeakerConfiguration eSpeakers, EDownmixMode eDownmix,
                          EUpmixMode eUpmix)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pFilter);

    const bool bIsKyAudio2 = IdentifyAudioDecoder2(pFilter);
    if (bIsKyAudio2)
        SetSpdif(pFilter, eSpeakers == Speakers::Spdif);

    CComPtr<IKyAudioRemix> pKyAudioRemix;
    QV_RETURN_IF_FAILED_AS("call", "pFilter->QueryInterface(IID_IKyAudioRemix,(void**)&pKyAudioRemix)",
                           pFilter->QueryInterface(&pKyAudioRemix));

    const auto setup = std::ranges::find(kSpeakerSetups, eSpeakers, &SpeakerSetup::eSpeakers);
    if (setup == std::end(kSpeakerSetups))
    {
        if (eSpeakers != Speakers::Default)
            QV_LOG_ERROR(L"Invalid channel configuration");
        return hr = QV_LOG_IF_FAILED(pKyAudioRemix->ClearAll());
    }

    const Remix downmix = ChooseDownmix(eSpeakers, eDownmix, bIsKyAudio2);
    const Remix upmix = ChooseUpmix(eSpeakers, eUpmix, bIsKyAudio2);
    QV_RETURN_IF_FAILED_AS("call", CallText("SetSpeakerSetup(", setup->pszArguments).c_str(),
                           pKyAudioRemix->SetSpeakerSetup(setup->eMode, setup->dwChannelMask));
    QV_RETURN_IF_FAILED_AS("call", CallText("SetDownmixType(KyAudioStreamTypeAny,", downmix.pszText).c_str(),
                           pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny, downmix.eType));
    QV_RETURN_IF_FAILED_AS("call", CallText("SetUpmixType(KyAudioStreamTypeAny,", upmix.pszText).c_str(),
                           hr = pKyAudioRemix->SetUpmixType(KyAudioStreamTypeAny, upmix.eType));
    return hr;
}
