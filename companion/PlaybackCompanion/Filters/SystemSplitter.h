// "Zolt MP4 Splitter" and "Zolt ES Parser". Neither parses anything: when its input connects, it finds a registered
// splitter that takes the stream, keeps that out of the graph's sight, and shows its output pins as its own.
#pragma once

#include "Outside/SourceFilters.h"
#include "Platform/Filters/BaseFilter.h"

class CSplitterOutputPin;

class CSystemSplitter : public WithInterfaces<CBaseFilter, IKyFilterConfig>
{
public:
    explicit CSystemSplitter(const CLSID& classId);

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;

    // IKyFilterConfig. The system's splitters have no options.
    STDMETHODIMP SetFilterOption(LONG, LONG) override { return S_OK; }

private:
    class CInputPin;

    HRESULT Open(IPin* pSource, const CMediaType& type);
    HRESULT TrySplitter(IBaseFilter* pSplitter, IPin* pSource, const CMediaType& type);
    bool AreAllOutputsDecoded() const;
    void Close();

    // Guarded by the filter lock; set while the input is connected.
    CComPtr<IBaseFilter> m_pSplitter;
    std::vector<CSplitterOutputPin*> m_outputs;
};
