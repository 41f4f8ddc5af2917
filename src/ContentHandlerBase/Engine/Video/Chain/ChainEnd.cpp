#include "ContentHandlerBase/Engine/Video/Chain/ChainEnd.h"

#include "ContentHandlerBase/ContentHandlerHelper.h"
#include "Helper/DirectShowHelper.h"
#include "RuntimeLogger/Log.h"

CChainEnd::CChainEnd(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin)
    : m_pGraphBuilder(pGraphBuilder), m_pVideoOutPin(pVideoOutPin)
{
}

void CChainEnd::Extend(const wchar_t* pszFailure, const Stage& stage)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr, pszFailure);
    hr = Advance(stage);
    if (FAILED(hr))
        DirectShowHelper::DeleteSubgraphFromOutputPin(m_pGraphBuilder, m_pVideoOutPin);
}

HRESULT CChainEnd::Advance(const Stage& stage)
{
    CComPtr<IBaseFilter> pFilter;
    if (const HRESULT hr = stage(pFilter); FAILED(hr))
        return hr;

    CComPtr<IPin> pOutputPin;
    QV_RETURN_IF_FAILED(DirectShowHelper::FindFirstUnconnectedVideoPin(pFilter, PINDIR_OUTPUT, &pOutputPin));
    m_pVideoOutPin = pOutputPin;
    return S_OK;
}

void CChainEnd::ExtendWithTransform(const wchar_t* pszFailure, REFCLSID clsid, const wchar_t* pszName)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr, pszFailure);
    CComPtr<IPin> pOutputPin;
    hr = QV_LOG_IF_FAILED(CHH::AppendTransformFilter(m_pGraphBuilder, m_pVideoOutPin, clsid, pszName, &pOutputPin));
    if (pOutputPin)
        m_pVideoOutPin = pOutputPin;
    else
        DirectShowHelper::DeleteSubgraphFromOutputPin(m_pGraphBuilder, m_pVideoOutPin);
}

HRESULT CChainEnd::ConnectDirectlyTo(IBaseFilter* pFilter) const
{
    return QV_LOG_IF_FAILED(DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(
        m_pGraphBuilder, m_pVideoOutPin, pFilter, MEDIATYPE_NULL));
}
