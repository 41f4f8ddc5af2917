#include "Helper/Information/QVPCAudioCodecInfo.h"

#include "Helper/Graph/Filters.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/Graph/Pins.h"
#include "Helper/HelperCommon.h"
#include "Helper/Information/AudioStreamCodes.h"
#include "Helper/Information/QVPCAudioStreamInfo.h"

using DirectShowHelper::ClearOutParameter;

namespace
{
using Filters = CQVPCAudioCodecInfo::Filters;

// Either may be null.
struct FilterStreams
{
    CComPtr<IKyAudioStreamInfo> pInput;
    CComPtr<IKyAudioStreamInfo> pOutput;
};

HRESULT ReadStreams(const CComPtr<IBaseFilter>& pFilter, FilterStreams& streams)
{
    CComPtr<IKyAudioControl> pControl;
    RETURN_IF_FAILED(pFilter.QueryInterface(&pControl));
    pControl->GetInputStreamInfo(&streams.pInput);
    pControl->GetOutputStreamInfo(&streams.pOutput);
    return S_OK;
}

// A filter that is not in the graph is no failure.
HRESULT ReadStreamsOfClass(Filters filters, REFCLSID clsid, FilterStreams& streams)
{
    CComPtr<IBaseFilter> pFilter;
    return SUCCEEDED(DirectShowHelper::IsFilterInFilters(filters, clsid, &pFilter)) ? ReadStreams(pFilter, streams)
                                                                                    : S_OK;
}

// Of several decoders, the one that is heard.
HRESULT ReadDecoderStreams(Filters filters, FilterStreams& streams)
{
    CComPtr<IKyStreamSwitch> pSwitch;
    if (FAILED(DirectShowHelper::QueryFiltersInterface(filters, &pSwitch)))
        return ReadStreamsOfClass(filters, CLSID_KyAudioDecoder2, streams);

    LONG lActiveInput = 0;
    pSwitch->GetSelectedInput(&lActiveInput);

    CComPtr<IBaseFilter> pSwitchFilter;
    CComPtr<IPin> pActivePin;
    CComPtr<IBaseFilter> pDecoder;
    CLSID clsid{};
    RETURN_IF_FAILED(pSwitch.QueryInterface(&pSwitchFilter));
    RETURN_IF_FAILED(DirectShowHelper::GetPinByNumber(pSwitchFilter, PINDIR_INPUT, lActiveInput, &pActivePin));
    RETURN_IF_FAILED(DirectShowHelper::GetConnectedFilter(pActivePin, &pDecoder));
    RETURN_IF_FAILED(pDecoder->GetClassID(&clsid));
    return clsid == CLSID_KyAudioDecoder2 ? ReadStreams(pDecoder, streams) : E_FAIL;
}

HRESULT WrapIfPresent(IKyAudioStreamInfo* pStreamInfo, BOOL bWithholdValues, IQVPCRTAudioStreamInfo** ppWrapper)
{
    return pStreamInfo ? CQVPCAudioStreamInfo::CreateAudioStreamInfo(pStreamInfo, bWithholdValues, ppWrapper) : S_OK;
}

HRESULT HandOut(const CComPtr<IQVPCRTAudioStreamInfo>& pStreamInfo, IQVPCRTAudioStreamInfo** ppStreamInfo)
{
    if (!ClearOutParameter(ppStreamInfo) || !pStreamInfo)
        return E_POINTER;
    return pStreamInfo.CopyTo(ppStreamInfo);
}
} // namespace

HRESULT CQVPCAudioCodecInfo::CreateAudioCodecInfo(Filters filters, BOOL bWithholdValues, IQVPCRTAudioCodecInfo** ppObj)
{
    if (!ClearOutParameter(ppObj))
        return E_POINTER;

    CComPtr<CQVPCAudioCodecInfo> pObj;
    RETURN_IF_FAILED(CreateComObject(&pObj));
    RETURN_IF_FAILED(pObj->Initialize(filters, bWithholdValues));
    return pObj.CopyTo(ppObj);
}

HRESULT CQVPCAudioCodecInfo::Initialize(Filters filters, BOOL bWithholdValues)
{
    FilterStreams decoder;
    FilterStreams processor;
    if (SUCCEEDED(ReadDecoderStreams(filters, decoder)))
        ReadStreamsOfClass(filters, CLSID_KySoundProc, processor);

    const auto& pInput = decoder.pInput ? decoder.pInput : processor.pInput;
    const auto& pDecoded = decoder.pOutput ? decoder.pOutput : processor.pInput;
    const auto& pOutput = processor.pOutput ? processor.pOutput : decoder.pOutput;

    pInput.QueryInterface(&m_pKyAudioSourceStreamInfo2);
    RETURN_IF_FAILED(WrapIfPresent(pInput, bWithholdValues, &m_pInputStreamInfo));
    RETURN_IF_FAILED(WrapIfPresent(pDecoded, bWithholdValues, &m_pDecodedStreamInfo));
    return WrapIfPresent(pOutput, bWithholdValues, &m_pOutputStreamInfo);
}

STDMETHODIMP CQVPCAudioCodecInfo::GetInputStreamInfo(IQVPCRTAudioStreamInfo** ppStreamInfo)
{
    return HandOut(m_pInputStreamInfo, ppStreamInfo);
}

STDMETHODIMP CQVPCAudioCodecInfo::GetDecodedStreamInfo(IQVPCRTAudioStreamInfo** ppStreamInfo)
{
    return HandOut(m_pDecodedStreamInfo, ppStreamInfo);
}

STDMETHODIMP CQVPCAudioCodecInfo::GetOutputStreamInfo(IQVPCRTAudioStreamInfo** ppStreamInfo)
{
    return HandOut(m_pOutputStreamInfo, ppStreamInfo);
}

STDMETHODIMP CQVPCAudioCodecInfo::GetLastCheckedAudioStreamType(QVPCAudioStreamType* peType, VARIANT_BOOL* pbAccepted)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    if (peType)
        *peType = QVPC_AUDIO_STREAM_UNKNOWN;
    if (pbAccepted)
        *pbAccepted = VARIANT_TRUE;
    QV_RETURN_IF_NULL_OUT(peType);
    QV_RETURN_IF_NULL_OUT(pbAccepted);
    if (!m_pKyAudioSourceStreamInfo2)
        return S_OK;

    LONG eType = KyAudioStreamTypeAny;
    BOOL bAccepted = FALSE;
    hr = QV_LOG_IF_FAILED(m_pKyAudioSourceStreamInfo2->GetLastCheckedStreamType(&eType, &bAccepted));
    *peType = DirectShowHelper::ConvertKyAudioStreamType(eType);
    *pbAccepted = ToVariantBool(bAccepted);
    return hr;
}
