// The open end of a video chain under construction, which moves on as optional filters are put behind it.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <functional>

class CChainEnd
{
public:
    // Adds a filter to the graph, configures it, connects the end of the chain to it and hands out its output pin.
    using Stage = std::function<HRESULT(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin, CComPtr<IPin>& pOutputPin)>;

    CChainEnd(IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin);

    IGraphBuilder* Graph() const { return m_pGraphBuilder; }
    IPin* Pin() const { return m_pVideoOutPin; }

    // On success the chain ends at the stage's output pin. On failure it ends where it did, with nothing behind it,
    // and the text, if any, is logged as that of a failure of the engine's RenderVideo.
    void Extend(const wchar_t* pszFailure, const Stage& stage);

private:
    IGraphBuilder* const m_pGraphBuilder;
    CComPtr<IPin> m_pVideoOutPin;
};
