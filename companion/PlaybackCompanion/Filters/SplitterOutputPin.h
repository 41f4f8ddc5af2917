// Stands in the graph for an output pin of a hidden splitter. Samples bypass it: the hidden pin is handed the
// downstream pin's own IMemInputPin.
#pragma once

#include "Platform/Filters/BaseFilter.h"
#include "Platform/Filters/SeekingForwarder.h"

class CSystemSplitter;

class CSplitterOutputPin : public SeekingForwarder<CBasePin>
{
public:
    CSplitterOutputPin(CSystemSplitter& splitter, IPin* pHidden);

    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags) override;
    STDMETHODIMP SetRate(double rate) override;
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality quality) override;
    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;

    CComQIPtr<IMediaSeeking> HiddenSeeking() const { return m_pHidden; }

    // Breaks the connection and lets go of the hidden pin, for good.
    void Detach();

protected:
    HRESULT CompleteConnect(IPin* pPeer) override;
    HRESULT BreakConnect() override;
    HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override;

private:
    // What the hidden pin connects to. It speaks for the downstream pin.
    class CRelayPin : public CBasePin
    {
    public:
        explicit CRelayPin(CSplitterOutputPin& output);

        HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;
        HRESULT CheckMediaType(const CMediaType* pType) override;

        STDMETHODIMP EndOfStream() override { return Relay(&IPin::EndOfStream); }
        STDMETHODIMP BeginFlush() override { return Relay(&IPin::BeginFlush); }
        STDMETHODIMP EndFlush() override { return Relay(&IPin::EndFlush); }
        STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override
        {
            return Relay(&IPin::NewSegment, start, stop, rate);
        }

    private:
        template <class Method, class... Arguments>
        HRESULT Relay(Method method, Arguments... arguments)
        {
            const CComPtr<IPin> pDownstream = m_output.GetConnected();
            return pDownstream ? (pDownstream.Get()->*method)(arguments...) : VFW_E_NOT_CONNECTED;
        }

        CSplitterOutputPin& m_output;
    };

    CSystemSplitter& m_splitter;
    CComPtr<IPin> m_pHidden; // Changes only while the filter is stopped.
    const std::vector<CMediaType> m_types;
    CRelayPin m_relay;
};
