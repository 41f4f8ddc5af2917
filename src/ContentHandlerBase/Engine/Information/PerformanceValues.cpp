#include "ContentHandlerBase/Engine/Information/PerformanceValues.h"

#include "Outside/AudioProcessing.h"
#include "Outside/Ids/VideoDecoderProperties.h"
#include "Outside/FilterStatistics.h"
#include "Outside/VideoDecoders.h"
#include "Public/Ids/Diagnostics.h"

#include <atomic>
#include <vector>

// Hosts poll these values also where no filter has them, so failures are not logged.
#define RETURN_IF_FAILED(call)                                                                                         \
    if (const HRESULT hrCall = (call); FAILED(hrCall))                                                                 \
    return hrCall

namespace
{
HRESULT FindVideoDecoderProperties(CFilterInterfaceCache& filters, IKyPropertySet** ppProperties)
{
    CComPtr<IKyVideoDecoding> pDecoder;
    RETURN_IF_FAILED(filters.FindFilterInterface(&pDecoder));
    return pDecoder.QueryInterface(ppProperties);
}

HRESULT GetProperty(IKyPropertySet& properties, ULONG ulId, void* pData, ULONG ulSize, ULONG& ulReturned)
{
    return properties.Get(AM_KYPROPSETID_VideoDecoding, ulId, nullptr, 0, pData, ulSize, &ulReturned);
}

HRESULT ReadNumberProperty(IKyPropertySet& properties, ULONG ulId, CComVariant& value)
{
    ULONG ulValue = 0;
    ULONG ulReturned = 0;
    RETURN_IF_FAILED(GetProperty(properties, ulId, &ulValue, sizeof(ulValue), ulReturned));
    if (ulReturned != sizeof(ulValue))
        return E_FAIL;

    value = ulValue;
    return S_OK;
}

HRESULT ReadCompressorName(CFilterInterfaceCache& filters, CComVariant& value)
{
    CComPtr<IKyPropertySet> pProperties;
    RETURN_IF_FAILED(FindVideoDecoderProperties(filters, &pProperties));

    // Asked without a buffer, a decoder may report the size together with a failure, as for too small a buffer.
    ULONG ulSize = 0;
    const HRESULT hr = GetProperty(*pProperties, KY_PROPERTY_VD_COMPRESSOR_NAME, nullptr, 0, ulSize);
    if (ulSize == 0)
        return hr;

    std::vector<wchar_t> name(ulSize / sizeof(wchar_t) + 1);
    ULONG ulReturned = 0;
    RETURN_IF_FAILED(GetProperty(*pProperties, KY_PROPERTY_VD_COMPRESSOR_NAME, name.data(), ulSize, ulReturned));
    name.back() = L'\0'; // The decoder need not end the text.
    value = name.data();
    return S_OK;
}

HRESULT ReadVideoBitrate(CFilterInterfaceCache& filters, CComVariant& value)
{
    CComPtr<IKyPropertySet> pProperties;
    RETURN_IF_FAILED(filters.FindFilterInterface(&pProperties));
    return ReadNumberProperty(*pProperties, KY_PROPERTY_VD_BITRATE, value);
}

HRESULT ReadFourCC(CFilterInterfaceCache& filters, CComVariant& value)
{
    CComPtr<IKyPropertySet> pProperties;
    RETURN_IF_FAILED(FindVideoDecoderProperties(filters, &pProperties));
    return ReadNumberProperty(*pProperties, KY_PROPERTY_VD_FOURCC, value);
}

template <auto getter>
HRESULT ReadRendererQuality(CFilterInterfaceCache& filters, CComVariant& value)
{
    CComPtr<IQualProp> pQuality;
    RETURN_IF_FAILED(filters.FindFilterInterface(&pQuality));

    int iValue = 0;
    RETURN_IF_FAILED(((*pQuality).*getter)(&iValue));
    value = iValue;
    return S_OK;
}

HRESULT ReadChannelCount(CFilterInterfaceCache& filters, CComVariant& value)
{
    CComPtr<IAudioFormatQuery> pQuery;
    RETURN_IF_FAILED(filters.FindFilterInterface(&pQuery));

    WAVEFORMATEX format{};
    void* pFormat = &format;
    RETURN_IF_FAILED(pQuery->GetAudioFormat(&pFormat));
    if (!pFormat)
        return E_POINTER;

    value.vt = VT_UI2;
    value.uiVal = static_cast<const WAVEFORMATEX*>(pFormat)->nChannels;
    return S_OK;
}

HRESULT ReadAudioBitrate(CFilterInterfaceCache& filters, CComVariant& value)
{
    // The queries of the whole process switch the statistics on and off in turn, beginning with on.
    static std::atomic<unsigned> s_nQueries = 0;
    const bool bSwitchOn = s_nQueries++ % 2 == 0;

    CComPtr<IStatisticsSwitch> pSwitch;
    RETURN_IF_FAILED(filters.FindFilterInterface(&pSwitch));
    RETURN_IF_FAILED(pSwitch->EnableStatistics(bSwitchOn));

    CComPtr<IKyAudioStreamInfo> pStatistics;
    LONG lBitRate = 0;
    RETURN_IF_FAILED(filters.FindFilterInterface(&pStatistics));
    RETURN_IF_FAILED(pStatistics->GetBitRateKbit(&lBitRate));
    value = static_cast<ULONG>(lBitRate);
    return S_OK;
}

struct ValueSource
{
    std::wstring_view id;
    HRESULT (*read)(CFilterInterfaceCache& filters, CComVariant& value);
};

// No filter knows the stereo mode.
constexpr ValueSource kValueSources[] = {
    {QVPC::PerformanceData::VideoCompressorName, ReadCompressorName},
    {QVPC::PerformanceData::VideoBitrate, ReadVideoBitrate},
    {QVPC::PerformanceData::AudioNumberOfChannels, ReadChannelCount},
    {QVPC::PerformanceData::VideoFourcc, ReadFourCC},
    {QVPC::PerformanceData::VideoAverageFrameRate, ReadRendererQuality<&IQualProp::get_AvgFrameRate>},
    {QVPC::PerformanceData::VideoDroppedFrames, ReadRendererQuality<&IQualProp::get_FramesDroppedInRenderer>},
    {QVPC::PerformanceData::AudioBitrate, ReadAudioBitrate},
};
} // namespace

HRESULT ReadPerformanceValue(CFilterInterfaceCache& filters, std::wstring_view id, CComVariant& value)
{
    value.Clear();
    for (const ValueSource& source : kValueSources)
    {
        if (source.id == id)
            return source.read(filters, value);
    }
    return S_OK;
}
