#include "ContentHandlerBase/Engine/Video/Chain/ChainEnd.h"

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
    CComPtr<IPin> pOutputPin;
    hr = stage(m_pGraphBuilder, m_pVideoOutPin, pOutputPin);
    if (SUCCEEDED(hr) && pOutputPin)
        m_pVideoOutPin = pOutputPin;
    else
        DirectShowHelper::DeleteSubgraphFromOutputPin(m_pGraphBuilder, m_pVideoOutPin);
}
