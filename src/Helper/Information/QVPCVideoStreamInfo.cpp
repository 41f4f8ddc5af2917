#include "Helper/Information/QVPCVideoStreamInfo.h"

#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

HRESULT CQVPCVideoStreamInfo::CreateVideoStreamInfo(const AM_MEDIA_TYPE& inmt, const AM_MEDIA_TYPE& outmt,
                                                    IQualProp* pQualProp, ICodecAPI* pCodecAPI,
                                                    IQVPCRTVideoStreamInfo** ppObj)
try
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    if (ppObj)
        *ppObj = nullptr;
    QV_RETURN_IF_NULL(pQualProp);
    if (!DirectShowHelper::VideoStreamValues::AreVideoTypes(inmt, outmt))
        return hr = E_FAIL;
    QV_RETURN_IF_NULL_OUT(ppObj);

    DirectShowHelper::VideoStreamValues values;
    QV_RETURN_IF_FAILED_AS("call", "pObj->Initialize(inmt, outmt, pQualProp, pCodecAPI)",
                           Read(values, inmt, outmt, pQualProp, pCodecAPI));
    return hr = Publish(std::move(values), ppObj);
}
QV_CATCH_RETURN()

HRESULT CQVPCVideoStreamInfo::CreateVideoStreamInfo(IKyPropertySet* pKyPropertySet, IQVPCRTVideoStreamInfo** ppObj)
try
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    if (ppObj)
        *ppObj = nullptr;
    QV_RETURN_IF_NULL(pKyPropertySet);
    QV_RETURN_IF_NULL_OUT(ppObj);

    DirectShowHelper::VideoStreamValues values;
    QV_RETURN_IF_FAILED_AS("call", "pObj->Initialize(pKyPropertySet)", values.ReadPropertySet(pKyPropertySet));
    return hr = Publish(std::move(values), ppObj);
}
QV_CATCH_RETURN()

HRESULT CQVPCVideoStreamInfo::Read(DirectShowHelper::VideoStreamValues& values, const AM_MEDIA_TYPE& inmt,
                                   const AM_MEDIA_TYPE& outmt, IQualProp* pQualProp, ICodecAPI* pCodecAPI)
{
    QV_RETURN_IF_FAILED_AS("call", "Initialize(inmt, outmt)", values.ReadMediaTypes(inmt, outmt));
    if (pQualProp)
        QV_RETURN_IF_FAILED_AS("call", "Initialize(pQualProp)", values.ReadQuality(pQualProp));
    if (pCodecAPI)
        QV_RETURN_IF_FAILED_AS("call", "Initialize(pCodecAPI)", values.ReadCodecApi(pCodecAPI));
    return S_OK;
}

HRESULT CQVPCVideoStreamInfo::Publish(DirectShowHelper::VideoStreamValues values, IQVPCRTVideoStreamInfo** ppObj)
{
    CComPtr<CQVPCVideoStreamInfo> pObj;
    QV_RETURN_IF_FAILED_AS("call", "CComUtils::CreateComObject(&pObj)", CreateComObject(&pObj, std::move(values)));
    QV_RETURN_IF_FAILED_AS("call", "pObj.QueryInterface(ppObj)", pObj.QueryInterface(ppObj));
    return S_OK;
}

STDMETHODIMP CQVPCVideoStreamInfo::GetDXVA(VARIANT_BOOL* pbDXVA)
{
    QV_RETURN_IF_NULL_OUT(pbDXVA);
    *pbDXVA = ToVariantBool(m_values.bUseDXVA);
    return S_OK;
}

STDMETHODIMP CQVPCVideoStreamInfo::GetIsInterlaced(VARIANT_BOOL* pbInterlaced)
{
    QV_RETURN_IF_NULL_OUT(pbInterlaced);
    *pbInterlaced = ToVariantBool(m_values.bIsInterlaced);
    return S_OK;
}

STDMETHODIMP CQVPCVideoStreamInfo::GetStreamType(QVPCVideoStreamType* peType)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(peType);
    *peType = m_values.StreamType();
    return S_OK;
}

STDMETHODIMP CQVPCVideoStreamInfo::GetStreamCompressorName(BSTR* pbstrName)
{
    QV_RETURN_IF_NULL_OUT(pbstrName);
    return QV_LOG_IF_FAILED_AS("call", "m_bstrStreamCompressorName.CopyTo(pbstrName)",
                               CComUtils::AssignBSTR(pbstrName, m_values.compressorName));
}

STDMETHODIMP CQVPCVideoStreamInfo::GetStreamFourcc(BSTR* pbstrFourcc)
{
    QV_RETURN_IF_NULL_OUT(pbstrFourcc);
    return QV_LOG_IF_FAILED_AS("call", "m_bstrStreamFourcc.CopyTo(pbstrFourcc)",
                               CComUtils::AssignBSTR(pbstrFourcc, m_values.fourcc));
}

STDMETHODIMP CQVPCVideoStreamInfo::GetStreamFrameRate(double* pdblFramesPerSecond)
{
    QV_RETURN_IF_NULL_OUT(pdblFramesPerSecond);
    *pdblFramesPerSecond = m_values.dblStreamFrameRate;
    return S_OK;
}

STDMETHODIMP CQVPCVideoStreamInfo::GetPlaybackFrameRate(double* pdblFramesPerSecond)
{
    QV_RETURN_IF_NULL_OUT(pdblFramesPerSecond);
    *pdblFramesPerSecond = m_values.dblPlaybackFrameRate;
    return S_OK;
}

STDMETHODIMP CQVPCVideoStreamInfo::GetBitRate(LONG* plBitRate)
{
    QV_RETURN_IF_NULL_OUT(plBitRate);
    *plBitRate = m_values.lBitRate;
    return S_OK;
}

STDMETHODIMP CQVPCVideoStreamInfo::GetNativeResolution(SIZE* pSize)
{
    QV_RETURN_IF_NULL_OUT(pSize);
    *pSize = m_values.nativeResolution;
    return S_OK;
}

STDMETHODIMP CQVPCVideoStreamInfo::GetAspectRatio(SIZE* pSize)
{
    QV_RETURN_IF_NULL_OUT(pSize);
    *pSize = m_values.aspectRatio;
    return S_OK;
}
