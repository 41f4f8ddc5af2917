// The system's graph manager with what Wine's lacks: it remembers its rate, and has a frame step that the test
// controls. The engine gets it while a  ScopedClass(CLSID_FilterGraphNoThread, pGraph->GetUnknown())  lives.
#pragma once

#include "Platform/Filters/SeekingForwarder.h"

namespace Support
{
class RecordingGraph : public WithInterfaces<SeekingForwarder<CUnknown>, IVideoFrameStep>
{
public:
    RecordingGraph() : WithInterfaces() { m_pGraph.CoCreateInstance(CLSID_FilterGraph, GetUnknown()); }

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override
    {
        const HRESULT hr = WithInterfaces::NonDelegatingQueryInterface(iid, ppObject);
        return SUCCEEDED(hr) || !m_pGraph ? hr : m_pGraph->QueryInterface(iid, ppObject);
    }

    STDMETHODIMP SetRate(double rate) override { return ReturnValue(&m_rate, rate); }
    STDMETHODIMP GetRate(double* pRate) override { return ReturnValue(pRate, m_rate.load()); }

    STDMETHODIMP CanStep(LONG, IUnknown*) override { return m_canStepResult; }
    STDMETHODIMP Step(DWORD frames, IUnknown*) override
    {
        m_framesToStep = frames;
        return m_stepResult;
    }
    STDMETHODIMP CancelStep() override { return ReturnValue(&m_framesToStep, 0u); }

    std::atomic<double> m_rate = 1.0;
    HRESULT m_canStepResult = S_OK;
    HRESULT m_stepResult = S_OK;
    DWORD m_framesToStep = 0;

private:
    HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override { return m_pGraph.QueryInterface(ppSeeking); }

    CComPtr<IUnknown> m_pGraph;
};
} // namespace Support
