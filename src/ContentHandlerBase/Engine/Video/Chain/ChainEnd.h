// The open end of a video chain under construction, which moves on as optional filters are put behind it.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <functional>

class CChainEnd
{
public:
    // Adds a filter to the graph, configures it and connects the end of the chain to it.
    using Stage = std::function<HRESULT(CComPtr<IBaseFilter>& pFilter)>;

    CChainEnd(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin);

    IGraphBuilder* Graph() const { return m_pGraphBuilder; }
    IPin* Pin() const { return m_pVideoOutPin; }

    // On success the chain ends behind the stage's filter. On failure it ends where it did, with nothing behind it,
    // and the text, if any, is logged.
    void Extend(const wchar_t* pszFailure, const Stage& stage);
    // The same for a filter that needs no configuration.
    void ExtendWithTransform(const wchar_t* pszFailure, REFCLSID clsid, const wchar_t* pszName);

    HRESULT ConnectDirectlyTo(IBaseFilter* pFilter) const;

private:
    HRESULT Advance(const Stage& stage);

    IGraphBuilder* const m_pGraphBuilder;
    CComPtr<IPin> m_pVideoOutPin;
};
