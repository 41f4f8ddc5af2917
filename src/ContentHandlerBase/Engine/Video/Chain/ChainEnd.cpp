#include "ContentHandlerBase/Engine/Video/Chain/ChainEnd.h"

#include "Helper/DirectShowHelper.h"
#include "RuntimeLogger/Log.h"

#include <optional>

namespace
{
// A failed stage is reported as a failure of the engine's RenderVideo, the operation that handlers call and that log
// readers look for.
constexpr QVRuntimeLogger::CallSite kRenderVideoSite{
    kLogCategory, __FILE__, __LINE__,
    "HRESULT CQVPCContentHandlerDirectShowBase::RenderVideo(IGraphBuilder*, IPin*, IPin*, long, IBaseFilter**)"};
} // namespace

CChainEnd::CChainEnd(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin)
    : m_pGraphBuilder(pGraphBuilder), m_pVideoOutPin(pVideoOutPin)
{
}

void CChainEnd::Extend(const wchar_t* pszFailure, const Stage& stage)
{
    HRESULT hr = S_OK;
    std::optional<CExitScopeHResultLogger> guard;
    if (pszFailure)
        guard.emplace(hr, QVRuntimeLogger::Severity::Error, kRenderVideoSite, pszFailure);

    CComPtr<IPin> pOutputPin;
    hr = stage(m_pGraphBuilder, m_pVideoOutPin, pOutputPin);
    if (SUCCEEDED(hr) && pOutputPin)
        m_pVideoOutPin = pOutputPin;
    else
        DirectShowHelper::DeleteSubgraphFromOutputPin(m_pGraphBuilder, m_pVideoOutPin);
}
