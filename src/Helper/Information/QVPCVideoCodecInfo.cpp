#include "Helper/Information/QVPCVideoCodecInfo.h"

#include "Helper/Graph/Filters.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/HelperCommon.h"
#include "Helper/Information/QVPCVideoStreamInfo.h"
#include "Platform/Filters/MediaType.h"

namespace
{
CComPtr<IBaseFilter> FindZoltVideoDecoder(CQVPCVideoCodecInfo::Filters filters)
{
    CComPtr<IBaseFilter> pDecoder;
    for (const CLSID* pClsid : {&CLSID_KyVideoDecoder, &CLSID_KyVideoDecoderHD, &CLSID_KyVideoDecoderOld})
    {
        if (SUCCEEDED(DirectShowHelper::IsFilterInFilters(filters, *pClsid, &pDecoder)))
            break;
    }
    return pDecoder;
}
} // namespace

HRESULT CQVPCVideoCodecInfo::CreateVideoCodecInfo(Filters filters, IQVPCRTVideoCodecInfo** ppObj)
{
    if (ppObj)
        *ppObj = nullptr;
    QV_RETURN_IF_NULL_OUT(ppObj);

    CComPtr<CQVPCVideoCodecInfo> pObj;
    QV_RETURN_IF_FAILED(CreateComObject(&pObj));
    QV_RETURN_IF_FAILED(pObj->Initialize(filters));
    return pObj.CopyTo(ppObj);
}

STDMETHODIMP CQVPCVideoCodecInfo::GetVideoStreamInfo(IQVPCRTVideoStreamInfo** ppVideoStreamInfo)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_LOG_INFO(L"GetVideoStreamInfo ( ppVideoStreamInfo )");
    QV_RETURN_IF_NULL_OUT(ppVideoStreamInfo);
    return m_pVideoStreamInfo.CopyTo(ppVideoStreamInfo);
}

HRESULT CQVPCVideoCodecInfo::Initialize(Filters filters)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);

    CComPtr<IQualProp> pQualProp;
    QV_RETURN_IF_FAILED_AS(
        "call", "DirectShowHelper::QueryGraphInterface(pGraph, IID_IQualProp, reinterpret_cast<void**>(&pQualProp))",
        DirectShowHelper::QueryFiltersInterface(filters, IID_IQualProp, reinterpret_cast<void**>(&pQualProp)));

    CComPtr<IBaseFilter> pVideoDecoder = FindZoltVideoDecoder(filters);
    if (!pVideoDecoder)
    {
        if (SUCCEEDED(DirectShowHelper::IsFilterInFilters(filters, CLSID_CMPEG2VidDecoderDS, &pVideoDecoder)))
            return hr = DescribeDecoder(pVideoDecoder, pQualProp, nullptr);
        return hr = DescribeRendererInput(pQualProp);
    }

    if (const CComQIPtr<ICodecAPI> pCodecAPI(pVideoDecoder); pCodecAPI)
        return hr = DescribeDecoder(pVideoDecoder, pQualProp, pCodecAPI);
    if (const CComQIPtr<IKyPropertySet> pKyPropertySet(pVideoDecoder); pKyPropertySet)
        QV_RETURN_IF_FAILED(CQVPCVideoStreamInfo::CreateVideoStreamInfo(pKyPropertySet, &m_pVideoStreamInfo));
    return S_OK;
}

HRESULT CQVPCVideoCodecInfo::DescribeDecoder(IBaseFilter* pVideoDecoder, IQualProp* pQualProp, ICodecAPI* pCodecAPI)
{
    CComPtr<IPin> pVideoPin;
    CMediaType inmt;
    QV_RETURN_IF_FAILED(
        DirectShowHelper::FindFirstPinByMajorType(pVideoDecoder, PINDIR_INPUT, MEDIATYPE_NULL, &pVideoPin));
    QV_RETURN_IF_FAILED_AS("call", "pVideoPin->ConnectionMediaType(&inmt)", pVideoPin->ConnectionMediaType(inmt.Put()));

    CMediaType outmt;
    QV_RETURN_IF_FAILED(
        DirectShowHelper::FindFirstPinByMajorType(pVideoDecoder, PINDIR_OUTPUT, MEDIATYPE_NULL, &pVideoPin));
    QV_RETURN_IF_FAILED_AS("call", "pVideoPin->ConnectionMediaType(&outmt)",
                           pVideoPin->ConnectionMediaType(outmt.Put()));

    // The system's decoder has no codec API.
    return QV_LOG_IF_FAILED_AS(
        "call",
        pCodecAPI
            ? "CQVPCVideoStreamInfo::CreateVideoStreamInfo(inmt, outmt, pQualProp, pCodecAPI, &m_pVideoStreamInfo)"
            : "CQVPCVideoStreamInfo::CreateVideoStreamInfo(inmt, outmt, pQualProp, NULL, &m_pVideoStreamInfo)",
        CQVPCVideoStreamInfo::CreateVideoStreamInfo(inmt, outmt, pQualProp, pCodecAPI, &m_pVideoStreamInfo));
}

HRESULT CQVPCVideoCodecInfo::DescribeRendererInput(IQualProp* pQualProp)
{
    // A renderer that is not connected leaves the type empty, which the stream information refuses.
    CComPtr<IPin> pVideoPin;
    CMediaType mt;
    if (SUCCEEDED(DirectShowHelper::GetPinByNumber(CComQIPtr<IBaseFilter>(pQualProp), PINDIR_INPUT, 0, &pVideoPin)))
        pVideoPin->ConnectionMediaType(mt.Put());
    return QV_LOG_IF_FAILED_AS(
        "call", "CQVPCVideoStreamInfo::CreateVideoStreamInfo(dummyMt, dummyMt, pQualProp, NULL, &m_pVideoStreamInfo)",
        CQVPCVideoStreamInfo::CreateVideoStreamInfo(mt, mt, pQualProp, NULL, &m_pVideoStreamInfo));
}
