// The system's graph manager with what Wine's lacks: it remembers its rate, and has a frame step that the test
// controls. The engine gets it while a  ScopedClass(CLSID_FilterGraphNoThread, pGraph->GetUnknown())  lives.
#pragma once

#include "Platform/Filters/SeekingForwarder.h"

#include <functional>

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

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override
    {
        const HRESULT hr = m_capabilitiesResult;
        return FAILED(hr) ? hr : SeekingForwarder::GetCapabilities(pCapabilities);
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
    std::atomic<HRESULT> m_capabilitiesResult = S_OK; // A failure is answered in place of the system's graph.
    HRESULT m_canStepResult = S_OK;
    HRESULT m_stepResult = S_OK;
    DWORD m_framesToStep = 0;

protected:
    // Each call's own: a pointer into the system's graph holds this object.
    template <class Interface>
    CComPtr<Interface> SystemGraph()
    {
        CComPtr<Interface> pInterface;
        m_pGraph.QueryInterface(&pInterface);
        return pInterface;
    }

private:
    HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override { return m_pGraph.QueryInterface(ppSeeking); }

    CComPtr<IUnknown> m_pGraph;
};

// A RecordingGraph that runs the test's code once the system's graph has stopped, before its Stop returns: what the
// caller does after the stop can then meet what another thread does in the meantime.
class InterruptedStopGraph : public WithInterfaces<RecordingGraph, IMediaControl>
{
public:
    STDMETHODIMP GetTypeInfoCount(UINT* pCount) override { return Control()->GetTypeInfoCount(pCount); }
    STDMETHODIMP GetTypeInfo(UINT index, LCID lcid, ITypeInfo** ppInfo) override
    {
        return Control()->GetTypeInfo(index, lcid, ppInfo);
    }
    STDMETHODIMP GetIDsOfNames(REFIID iid, LPOLESTR* pNames, UINT count, LCID lcid, DISPID* pIds) override
    {
        return Control()->GetIDsOfNames(iid, pNames, count, lcid, pIds);
    }
    STDMETHODIMP Invoke(DISPID id, REFIID iid, LCID lcid, WORD flags, DISPPARAMS* pParams, VARIANT* pResult,
                        EXCEPINFO* pException, UINT* pArgument) override
    {
        return Control()->Invoke(id, iid, lcid, flags, pParams, pResult, pException, pArgument);
    }
    STDMETHODIMP Run() override { return Control()->Run(); }
    STDMETHODIMP Pause() override { return Control()->Pause(); }
    STDMETHODIMP Stop() override
    {
        const HRESULT hr = Control()->Stop();
        if (const auto whileStopping = std::exchange(m_whileStopping, nullptr))
            whileStopping();
        return hr;
    }
    STDMETHODIMP GetState(LONG timeout, OAFilterState* pState) override { return Control()->GetState(timeout, pState); }
    STDMETHODIMP RenderFile(BSTR name) override { return Control()->RenderFile(name); }
    STDMETHODIMP AddSourceFilter(BSTR name, IDispatch** ppFilter) override
    {
        return Control()->AddSourceFilter(name, ppFilter);
    }
    STDMETHODIMP get_FilterCollection(IDispatch** ppCollection) override
    {
        return Control()->get_FilterCollection(ppCollection);
    }
    STDMETHODIMP get_RegFilterCollection(IDispatch** ppCollection) override
    {
        return Control()->get_RegFilterCollection(ppCollection);
    }
    STDMETHODIMP StopWhenReady() override { return Control()->StopWhenReady(); }

    // Runs once, at the next stop.
    std::function<void()> m_whileStopping;

private:
    CComPtr<IMediaControl> Control() { return SystemGraph<IMediaControl>(); }
};
} // namespace Support
