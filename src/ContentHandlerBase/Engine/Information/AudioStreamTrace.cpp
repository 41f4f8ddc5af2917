/*
 * Follows the sound from the graph's source or splitter to the filter that receives it, and
 * describes it in the dictionary. The input selected at the stream switch is used as the number of
 * the sound pin at the source. A decrypter behind that pin is stepped over. The audio decoder is
 * then asked about its input; for another receiver the media type of the connection is described.
 */
#include "ContentHandlerBase/Engine/Information/AudioStreamTrace.h"

#include "ContentHandlerBase/Engine/Information/DebugInfoHelper.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/AudioFilters.h"
#include "Outside/NavigatorClasses.h"
#include "Outside/SourceFilterClasses.h"
#include "Platform/Filters/MediaType.h"
#include "Public/Demultiplexer.h"
#include "RuntimeLogger/Log.h"

namespace
{
// The first of these that is in the graph has the audio pins; splitters come before the sources that feed them.
constexpr const CLSID* kDebugInfoSourceClsids[] = {
    &CLSID_DVSplitter,
    &CLSID_KyMpeg2Splitter,
    &CLSID_KyDemultiplexer,
    &CLSID_KyMp4Splitter,
    &CLSID_KyMkvSplitter,
    &CLSID_KyFlvSplitter,
    &CLSID_KySmvSplitter,
    &CLSID_KyOggSplitter,
    &CLSID_KyEsParser,
    &CLSID_KyPhotoSource,
    &CLSID_KySeamlessAudioSource,
    &CLSID_KyAudioCDFilter,
    &CLSID_KyAudioCDNavigator,
    &CLSID_MPEG1Splitter,
    &CLSID_MPEG2Demultiplexer,
    &CLSID_AviSplitter,
    &CLSID_WMAsfReader,
    &CLSID_StreamBufferSource,
    &CLSID_WAVEParser,
    &CLSID_MIDIParser,
    &CLSID_NetShowSource,
    &CLSID_TiVoSource,
    &CLSID_KyVcdNavigator,
    &CLSID_KyDvdNavigator,
};

// The order of the table decides, not that of the graph: with CLSID_AviSplitter and
// CLSID_WMAsfReader both present, the splitter is returned. Null when no listed filter is found.
CComPtr<IBaseFilter> FindSourceFilter(std::span<const CComPtr<IBaseFilter>> filters)
{
    CComPtr<IBaseFilter> pSource;
    for (const CLSID* pClsid : kDebugInfoSourceClsids)
    {
        if (SUCCEEDED(DirectShowHelper::IsFilterInFilters(filters, *pClsid, &pSource)) && pSource)
            break;
    }
    return pSource;
}

LONG GetSelectedInput(CFilterInterfaceCache& filters)
{
    CComPtr<IKyStreamSwitch> pSoundSwitch;
    // Stays 0 in a graph without a switch, so that FindSoundPin takes the first sound pin.
    LONG nInput = 0;
    if (SUCCEEDED(filters.FindFilterInterface(&pSoundSwitch)))
        QV_LOG_IF_FAILED_EXPR(pSoundSwitch->GetSelectedInput(&nInput));
    return nInput;
}

bool CarriesSound(IPin* pPin)
{
    VARIANT_BOOL bAudio = VARIANT_FALSE;
    VARIANT_BOOL bMidi = VARIANT_FALSE;
    QV_LOG_IF_FAILED(DirectShowHelper::IsAudioPin(pPin, &bAudio));
    QV_LOG_IF_FAILED(DirectShowHelper::IsMidiPin(pPin, &bMidi));
    return bAudio || bMidi;
}

CComPtr<IPin> FindSoundPin(IBaseFilter* pSource, LONG lNumber)
{
    DirectShowHelper::CPinEnumerator pins(pSource);
    for (CComPtr<IPin> pPin; SUCCEEDED(pins.NextInDirection(PINDIR_OUTPUT, &pPin));)
    {
        // The number goes down at sound pins only, as && skips the decrement for others. With the
        // outputs video, audio, audio and the number 1, the first audio pin lowers it to 0 and the
        // second is returned. Too few sound pins give null.
        if (CarriesSound(pPin) && lNumber-- == 0)
            return pPin;
    }
    return nullptr;
}

HRESULT GetReceiver(IPin* pPin, CComPtr<IBaseFilter>& pFilter, CLSID& clsid)
{
    QV_RETURN_IF_FAILED(DirectShowHelper::GetConnectedFilter(pPin, &pFilter));
    QV_RETURN_IF_FAILED(pFilter->GetClassID(&clsid));
    return S_OK;
}
} // namespace

HRESULT DescribePlayingAudio(std::span<const CComPtr<IBaseFilter>> graphFilters, CFilterInterfaceCache& filters,
                             IQVCFStringVariantDictionary* pDictionary)
{
    const CComPtr<IBaseFilter> pSource = FindSourceFilter(graphFilters);
    QV_RETURN_IF_NULL(pSource);
    CComPtr<IPin> pPinInput = FindSoundPin(pSource, GetSelectedInput(filters));
    QV_RETURN_IF_NULL(pPinInput);

    CComPtr<IBaseFilter> pFilter;
    CLSID clsid{};
    QV_RETURN_IF_FAILED(GetReceiver(pPinInput, pFilter, clsid));
    // From here on pPinInput is the decrypter's output, so a media type read below is that of the
    // sound behind it.
    if (clsid == CLSID_DTFilter)
    {
        QV_RETURN_IF_FAILED(DirectShowHelper::FindFirstAudioPin(pFilter, PINDIR_OUTPUT, &pPinInput));
        QV_RETURN_IF_FAILED(GetReceiver(pPinInput, pFilter, clsid));
    }

    if (clsid == CLSID_KyAudioDecoder2)
    {
        // What the decoder fails to tell is not reported: the result is S_OK in any case.
        DIH::ExtractDebugInfoFromKyAudio(pDictionary, pFilter);
        return S_OK;
    }

    CMediaType mt;
    QV_RETURN_IF_FAILED(pPinInput->ConnectionMediaType(&mt));
    DIH::ExtractDebugInfoFromMediaType(pDictionary, mt);
    return S_OK;
}
