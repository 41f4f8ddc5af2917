/*
 * Configures one audio filter in a fixed order: S/PDIF on the audio decoder, then the speaker
 * layout, the downmix and the upmix. The layout comes from a table, while two chains of rules
 * choose the remix types from the speakers, the viewer's mode and whether the filter is that
 * decoder. Both choices are made before the first remix call, and each carries the text that is
 * logged if its call fails. Speakers without a row in the table clear the filter's remix instead.
 * No state is kept between calls.
 */
#include "ContentHandlerBase/Engine/Settings/AudioRemix.h"

#include "Outside/AudioFilters.h"
#include "Outside/AudioProcessing.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>

namespace
{
using Speakers = ESpeakerConfiguration;

// Each call of the remix chain comes with its text for the log.
struct SpeakerSetup
{
    // The key of the search in ConfigAudioFilter, so a configuration may have one row at most.
    Speakers eSpeakers;
    KyAudioSpeakerMode eMode;
    DWORD dwChannelMask;
    const char* pszCall;
};

// The masks hold one bit for each speaker, as in WAVEFORMATEXTENSIBLE. 0x3 is front left and
// right; 0x3F adds the centre, the subwoofer and the back pair; 0x63F adds the side pair (0x200
// and 0x400) to that, which makes eight. S/PDIF is set up like stereo. Speakers::Default has no
// row on purpose of the search below: not finding it leads to ClearAll.
constexpr SpeakerSetup kSpeakerSetups[] = {
    {Speakers::Headphone, KyAudioSpeakerHeadphone, 0x3,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerHeadphone,KSAUDIO_SPEAKER_STEREO)"},
    {Speakers::Stereo, KyAudioSpeakerNormal, 0x3,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerNormal,KSAUDIO_SPEAKER_STEREO)"},
    {Speakers::Spdif, KyAudioSpeakerNormal, 0x3,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerNormal,KSAUDIO_SPEAKER_STEREO)"},
    {Speakers::Quad, KyAudioSpeakerNormal, 0x33,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerNormal,KSAUDIO_SPEAKER_QUAD)"},
    {Speakers::Surround, KyAudioSpeakerNormal, 0x107,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerNormal,KSAUDIO_SPEAKER_SURROUND)"},
    {Speakers::FiveChannel, KyAudioSpeakerNormal, 0x37,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerNormal, VUZUROZA_KSAUDIO_SPEAKER_5)"},
    {Speakers::SixChannel, KyAudioSpeakerNormal, 0x3F,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerNormal,KSAUDIO_SPEAKER_5POINT1)"},
    {Speakers::SevenChannel, KyAudioSpeakerNormal, 0x13F,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerNormal, VUZUROZA_KSAUDIO_SPEAKER_6POINT1)"},
    {Speakers::EightChannel, KyAudioSpeakerNormal, 0x63F,
     "pKyAudioRemix->SetSpeakerSetup(KyAudioSpeakerNormal, VUZUROZA_KSAUDIO_SPEAKER_7POINT1_SURROUND)"},
};

// The type and the log text must name the same call, since nothing checks one against the other.
struct Remix
{
    KyAudioRemixType eType;
    const char* pszCall;
};

// The decoder has remix types of its own for the basic mode.
Remix BasicDownmix(bool bIsKyAudio2)
{
    return {
        bIsKyAudio2 ? KyAudioDownmixDecoder : KyAudioRemixBasic,
        "pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny,bIsKyAudio2 ? KyAudioDownmixDecoder : KyAudioRemixBasic)"};
}

// Unlike the downmix, the decoder gets KyAudioRemixNone here; another filter gets
// KyAudioRemixBasic in both directions.
Remix BasicUpmix(bool bIsKyAudio2)
{
    return {bIsKyAudio2 ? KyAudioRemixNone : KyAudioRemixBasic,
            "pKyAudioRemix->SetUpmixType(KyAudioStreamTypeAny,bIsKyAudio2 ? KyAudioRemixNone : KyAudioRemixBasic)"};
}

constexpr Remix kDownmixDefault{KyAudioRemixDefault,
                                "pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny,KyAudioRemixDefault)"};
constexpr Remix kDownmixMovie{KyAudioDownmixMovie,
                              "pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny,KyAudioDownmixMovie)"};
constexpr Remix kDownmixMovieMaxx{KyAudioDownmixMovieMaxx,
                                  "pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny,KyAudioDownmixMovieMaxx)"};
constexpr Remix kDownmixHeadphoneMaxx{
    KyAudioDownmixHeadphoneMaxx, "pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny,KyAudioDownmixHeadphoneMaxx)"};
constexpr Remix kDownmixVirtualSpeakerMaxx{
    KyAudioDownmixVirtualSpeakerMaxx,
    "pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny,KyAudioDownmixVirtualSpeakerMaxx)"};
constexpr Remix kDownmixDecSurround{KyAudioDownmixDecSurround,
                                    "pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny,KyAudioDownmixDecSurround)"};

constexpr Remix kUpmixDefault{KyAudioRemixDefault,
                              "pKyAudioRemix->SetUpmixType(KyAudioStreamTypeAny,KyAudioRemixDefault)"};
constexpr Remix kUpmixMovie{KyAudioUpmixMovie, "pKyAudioRemix->SetUpmixType(KyAudioStreamTypeAny,KyAudioUpmixMovie)"};
constexpr Remix kUpmixPrologic{KyAudioUpmixPrologic,
                               "pKyAudioRemix->SetUpmixType(KyAudioStreamTypeAny,KyAudioUpmixPrologic)"};
constexpr Remix kUpmixEx7{KyAudioUpmixEx7, "pKyAudioRemix->SetUpmixType(KyAudioStreamTypeAny,KyAudioUpmixEx7)"};
constexpr Remix kUpmixEx8{KyAudioUpmixEx8, "pKyAudioRemix->SetUpmixType(KyAudioStreamTypeAny,KyAudioUpmixEx8)"};

// S/PDIF counts as stereo in the rules for the modes too, but headphones do not: they have a
// downmix of their own.
bool IsStereoSpeakers(Speakers eSpeakers)
{
    return eSpeakers == Speakers::Stereo || eSpeakers == Speakers::Spdif;
}

bool HasTwoChannels(Speakers eSpeakers)
{
    return eSpeakers == Speakers::Headphone || IsStereoSpeakers(eSpeakers);
}

// A mode made for certain speakers applies only with them and otherwise falls through to the
// default. Headphone mode with headphones gives kDownmixHeadphoneMaxx, but with stereo speakers it
// matches no rule and gives kDownmixDefault. The kind of filter matters only in basic mode.
Remix ChooseDownmix(Speakers eSpeakers, EDownmixMode eMode, bool bIsKyAudio2)
{
    if (eMode == EDownmixMode::Basic)
        return BasicDownmix(bIsKyAudio2);
    if (eMode == EDownmixMode::ZoltSurround)
        return HasTwoChannels(eSpeakers) ? kDownmixMovieMaxx : kDownmixMovie;
    if (eMode == EDownmixMode::Headphone && eSpeakers == Speakers::Headphone)
        return kDownmixHeadphoneMaxx;
    if (eMode == EDownmixMode::VirtualSpeaker && IsStereoSpeakers(eSpeakers))
        return kDownmixVirtualSpeakerMaxx;
    if (eMode == EDownmixMode::Ac3SurroundCompatible && IsStereoSpeakers(eSpeakers))
        return kDownmixDecSurround;
    return kDownmixDefault;
}

// The test for two channels must come first: there is nothing to spread the sound over, so
// ZoltSurround on stereo speakers gives the basic type and not kUpmixMovie. After it, Ac3DigitalEx
// gives kUpmixEx7 for seven channels and kUpmixEx8 for eight, while six channels match no rule and
// get the default.
Remix ChooseUpmix(Speakers eSpeakers, EUpmixMode eMode, bool bIsKyAudio2)
{
    if (eMode == EUpmixMode::Basic || HasTwoChannels(eSpeakers))
        return BasicUpmix(bIsKyAudio2);
    if (eMode == EUpmixMode::ZoltSurround)
        return kUpmixMovie;
    if (eMode == EUpmixMode::Ac3Prologic1 && (eSpeakers == Speakers::Quad || eSpeakers == Speakers::Surround))
        return kUpmixPrologic;
    if (eMode == EUpmixMode::Ac3Prologic2 && eSpeakers == Speakers::FiveChannel)
        return kUpmixPrologic;
    if (eMode == EUpmixMode::Ac3DigitalEx && eSpeakers == Speakers::SevenChannel)
        return kUpmixEx7;
    if (eMode == EUpmixMode::Ac3DigitalEx && eSpeakers == Speakers::EightChannel)
        return kUpmixEx8;
    return kUpmixDefault;
}

// Logs the filter's name. A filter that cannot tell its name or class counts as another one.
bool IdentifyAudioDecoder2(IBaseFilter* pFilter)
{
    // Zeroed so that a failed query leaves an empty name to log and a null graph to release.
    FILTER_INFO filterInfo{};
    const HRESULT hr = QV_LOG_IF_FAILED(pFilter->QueryFilterInfo(&filterInfo));
    // QueryFilterInfo adds a reference to the graph it returns. The temporary pointer takes that
    // reference over and releases it at the end of the statement; without this the graph would
    // never be freed.
    CComPtr<IFilterGraph>().Attach(filterInfo.pGraph);
    QV_LOG_INFO(L"Configuring Audio Filter: %s", filterInfo.achName);

    CLSID clsid{};
    return SUCCEEDED(hr) && SUCCEEDED(QV_LOG_IF_FAILED_EXPR(pFilter->GetClassID(&clsid))) &&
           clsid == CLSID_KyAudioDecoder2;
}

// Sends false as well as true, so that changing from S/PDIF to other speakers switches the output
// back.
HRESULT SetSpdif(IBaseFilter* pFilter, bool bSpdif)
{
    CComPtr<IKyAudioControl> pKyAudioControl;
    QV_RETURN_IF_FAILED(pFilter->QueryInterface(&pKyAudioControl));
    QV_RETURN_IF_FAILED_AS("call", "pKyAudioControl->SetSpdif((m_eAudioOutputHardware==AOH_SPDIF) ? TRUE : FALSE)",
                           pKyAudioControl->SetSpdif(bSpdif));
    return S_OK;
}
} // namespace

// Returns the first failure of the remix calls, and the calls before it stay in effect. A filter
// without IKyAudioRemix is a failure here, so ApplySettingsToFilter asks for that interface first.
HRESULT ConfigAudioFilter(IBaseFilter* pFilter, ESpeakerConfiguration eSpeakers, EDownmixMode eDownmix,
                          EUpmixMode eUpmix)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pFilter);

    const bool bIsKyAudio2 = IdentifyAudioDecoder2(pFilter);
    // The result is not used: a decoder that refuses the S/PDIF setting still gets its remix.
    if (bIsKyAudio2)
        SetSpdif(pFilter, eSpeakers == Speakers::Spdif);

    CComPtr<IKyAudioRemix> pKyAudioRemix;
    QV_RETURN_IF_FAILED_AS("call", "pFilter->QueryInterface(IID_IKyAudioRemix,(void**)&pKyAudioRemix)",
                           pFilter->QueryInterface(&pKyAudioRemix));

    const auto setup = std::ranges::find(kSpeakerSetups, eSpeakers, &SpeakerSetup::eSpeakers);
    if (setup == std::end(kSpeakerSetups))
    {
        // Default is the regular way to ask for no remix and is not logged as an error. Any other
        // value without a row is, but it ends in ClearAll just the same.
        if (eSpeakers != Speakers::Default)
            QV_LOG_ERROR(L"Invalid channel configuration");
        return hr = QV_LOG_IF_FAILED(pKyAudioRemix->ClearAll());
    }

    const Remix downmix = ChooseDownmix(eSpeakers, eDownmix, bIsKyAudio2);
    const Remix upmix = ChooseUpmix(eSpeakers, eUpmix, bIsKyAudio2);
    QV_RETURN_IF_FAILED_AS("call", setup->pszCall, pKyAudioRemix->SetSpeakerSetup(setup->eMode, setup->dwChannelMask));
    QV_RETURN_IF_FAILED_AS("call", downmix.pszCall, pKyAudioRemix->SetDownmixType(KyAudioStreamTypeAny, downmix.eType));
    QV_RETURN_IF_FAILED_AS("call", upmix.pszCall, hr = pKyAudioRemix->SetUpmixType(KyAudioStreamTypeAny, upmix.eType));
    return hr;
}
