// What the engine tells about its graph: performance values, the names of the filters and the codec information.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/Information/PerformanceValues.h"
#include "Helper/DirectShowHelper.h"
#include "Helper/Information/QVPCAudioCodecInfo.h"
#include "Helper/Information/QVPCVideoCodecInfo.h"
#include "Public/Ids/Diagnostics.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetPerformanceData(BSTR bstrId, VARIANT* pvValue)
try
{
    if (pvValue)
        VariantInit(pvValue);
    if (IsEmptyString(bstrId))
        return E_INVALIDARG;
    if (!pvValue)
        return E_POINTER;

    const std::scoped_lock lock(m_setupLock);
    if (BstrView(bstrId) == QVPC::PerformanceData::VideoForcedAspectRatio)
        return GetForcedAspectRatio(pvValue);

    CComVariant value;
    const HRESULT hr = ReadPerformanceValue(m_filters, BstrView(bstrId), value);
    value.Detach(pvValue);
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetFilterNames(IQVCFConstStringList** ppFilterNames)
try
{
    QV_RETURN_IF_NULL_OUT(ppFilterNames);
    *ppFilterNames = nullptr;

    std::vector<CComPtr<IBaseFilter>> filters;
    QV_RETURN_IF_FAILED(GetGraphFilters(filters));
    CComPtr<IQVCFStringList> pNames;
    QV_RETURN_IF_FAILED(pNames.CoCreateInstance(CLSID_QVCFStringList));

    constexpr long kAtEnd = -1;
    for (const CComPtr<IBaseFilter>& pFilter : filters)
    {
        CComBSTR bstrName;
        QV_RETURN_IF_FAILED(DirectShowHelper::GetFilterName(pFilter, &bstrName));
        QV_RETURN_IF_FAILED(pNames->Insert(kAtEnd, bstrName));
    }
    return pNames->GetConstAccessor(ppFilterNames);
}
QV_CATCH_RETURN()

HRESULT CQVPCContentHandlerDirectShowBase::CreateAudioCodecInfoInterface(IUnknown** ppInterface)
{
    std::vector<CComPtr<IBaseFilter>> filters;
    QV_RETURN_IF_FAILED(ListFilters(filters));
    CComPtr<IQVPCRTAudioCodecInfo> pCodecInfo;
    QV_RETURN_IF_FAILED(CQVPCAudioCodecInfo::CreateAudioCodecInfo(filters, !CanReadStreamValues(), &pCodecInfo));
    return pCodecInfo.QueryInterface(ppInterface);
}

HRESULT CQVPCContentHandlerDirectShowBase::CreateVideoCodecInfoInterface(IUnknown** ppInterface)
{
    std::vector<CComPtr<IBaseFilter>> filters;
    QV_RETURN_IF_FAILED(ListFilters(filters));
    CComPtr<IQVPCRTVideoCodecInfo> pCodecInfo;
    QV_RETURN_IF_FAILED(CQVPCVideoCodecInfo::CreateVideoCodecInfo(filters, &pCodecInfo));
    return pCodecInfo.QueryInterface(ppInterface);
}
