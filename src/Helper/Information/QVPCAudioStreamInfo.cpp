#include "Helper/Information/QVPCAudioStreamInfo.h"

#include "Helper/HelperCommon.h"
#include "Helper/Information/AudioStreamCodes.h"
#include "Helper/Information/QVPCAudioStreamInfoFormats.h"
#include "RuntimeLogger/StringManager.h"

using DirectShowHelper::ClearOutParameter;

namespace
{
template <class StreamInfo, class... Arguments>
HRESULT CreateInitialized(IQVPCRTAudioStreamInfo** ppObj, const Arguments&... arguments)
{
    CComPtr<StreamInfo> pObj;
    RETURN_IF_FAILED(CreateComObject(&pObj));
    RETURN_IF_FAILED(pObj->Initialize(arguments...));
    return pObj.QueryInterface(ppObj);
}
} // namespace

HRESULT CQVPCAudioStreamInfo::CreateAudioStreamInfo(IKyAudioStreamInfo* pStreamInfo, BOOL bWithholdValues,
                                                    IQVPCRTAudioStreamInfo** ppObj)
{
    if (!ClearOutParameter(ppObj) || !pStreamInfo)
        return E_POINTER;
    if (bWithholdValues)
        return CreateInitialized<CQVPCAudioStreamInfo>(ppObj, pStreamInfo, TRUE);

    if (const CComQIPtr<IKyAudioStreamInfoAc3> pAc3(pStreamInfo); pAc3)
        return CreateInitialized<CQVPCAudioStreamInfoAc3>(ppObj, pAc3);
    if (const CComQIPtr<IKyAudioStreamInfoMpeg> pMpeg(pStreamInfo); pMpeg)
        return CreateInitialized<CQVPCAudioStreamInfoMpeg>(ppObj, pMpeg);
    if (const CComQIPtr<IKyAudioStreamInfoAac> pAac(pStreamInfo); pAac)
        return CreateInitialized<CQVPCAudioStreamInfoAac>(ppObj, pAac);
    if (const CComQIPtr<IKyAudioStreamInfoWvlp> pWvlp(pStreamInfo); pWvlp)
        return CreateInitialized<CQVPCAudioStreamInfoWvlp>(ppObj, pWvlp);
    return CreateInitialized<CQVPCAudioStreamInfo>(ppObj, pStreamInfo, FALSE);
}

HRESULT CQVPCAudioStreamInfo::Initialize(IKyAudioStreamInfo* pStreamInfo, BOOL bWithholdValues)
{
    if (!pStreamInfo)
        return E_POINTER;

    LONG lDecoderType = KyAudioStreamTypeAny;
    if (bWithholdValues || FAILED(pStreamInfo->GetStreamType(&lDecoderType)))
        return S_OK;
    m_eStreamType = DirectShowHelper::ConvertKyAudioStreamType(lDecoderType);

    RETURN_IF_FAILED(pStreamInfo->GetStreamFlag(&m_bStreamFlag));
    RETURN_IF_FAILED(pStreamInfo->GetBitRateKbit(&m_lBitRateKbit));
    m_lBitRate = static_cast<LONG>(m_lBitRateKbit * 1000LL);
    RETURN_IF_FAILED(pStreamInfo->GetSamplingRate(&m_lSamplingRate));
    RETURN_IF_FAILED(pStreamInfo->GetShortValue(&m_wShortValue));
    pStreamInfo->GetLongValue(&m_lLongValue); // The one value that a decoder may refuse.
    RETURN_IF_FAILED(pStreamInfo->GetChannelMask(&m_lChannelMask));

    LONG lDecoderMode = 101;
    RETURN_IF_FAILED(pStreamInfo->GetModeCode(&lDecoderMode));
    m_lModeCode = DirectShowHelper::ConvertKyModeCode(lDecoderMode);
    return S_OK;
}

STDMETHODIMP CQVPCAudioStreamInfo::GetStreamType(QVPCAudioStreamType* peType)
{
    if (!peType)
        return E_POINTER;
    *peType = m_eStreamType;
    return S_OK;
}

STDMETHODIMP CQVPCAudioStreamInfo::GetCodecName(BSTR* pbstrName)
try
{
    if (!ClearOutParameter(pbstrName))
        return E_POINTER;
    return CComUtils::AssignBSTR(pbstrName, CodecName());
}
QV_CATCH_RETURN()

std::wstring CQVPCAudioStreamInfo::CodecName() const
{
    return DirectShowHelper::AudioStreamTypeName(m_eStreamType);
}

HRESULT CQVPCAudioStreamInfo::InitializeCommonValues(IUnknown* pFormatInfo)
{
    CComPtr<IKyAudioStreamInfo> pStreamInfo;
    RETURN_IF_FAILED(CComPtr(pFormatInfo).QueryInterface(&pStreamInfo));
    return Initialize(pStreamInfo, FALSE);
}

HRESULT CQVPCAudioStreamInfo::Report(LONG lValue, LONG* plOut) const
{
    if (!ClearOutParameter(plOut))
        return E_POINTER;
    if (m_eStreamType == QVPC_AUDIO_STREAM_UNAVAILABLE)
        return E_UNEXPECTED;
    *plOut = lValue;
    return S_OK;
}

HRESULT CQVPCAudioStreamInfo::ReportFlag(BOOL bValue, VARIANT_BOOL* pbOut) const
{
    if (!pbOut)
        return E_POINTER;
    LONG lReported = 0;
    const HRESULT hr = Report(bValue, &lReported);
    *pbOut = ToVariantBool(lReported != 0);
    return hr;
}
