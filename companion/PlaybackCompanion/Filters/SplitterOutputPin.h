// Stands in the graph for an output pin of a hidden splitter. Samples bypass it: the hidden pin is handed the
// downstream pin's own IMemInputPin, unless the stream begins later than the programme, whose samples it moves.
#pragma once

#include "Filters/StreamStart.h"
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

    // The hidden pin's seeking, in the programme's time; null when it has none.
    CComPtr<IMediaSeeking> StreamSeeking();

    // Makes the hidden stream one of a programme's, which begins at START in the programme's time. Called while
    // stopped, before the pin connects.
    void SetStreamStart(REFERENCE_TIME start)
    {
        m_ofProgramme = true;
        m_start.SetStart(start);
    }

    // Breaks the connection and lets go of the hidden pin, for good.
    void Detach();

protected:
    HRESULT CompleteConnect(IPin* pPeer) override;
    HRESULT BreakConnect() override;
    HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override;

private:
    // The hidden pin's seeking for a stream of a programme: positions in the programme's time, which the hidden splitter
    // counts from the stream's first frame.
    class CProgrammeSeeking : public SeekingForwarder<CUnknown>
    {
    public:
        explicit CProgrammeSeeking(CSplitterOutputPin& output) : SeekingForwarder(&output), m_output(output) {}

        STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override { return m_output.QueryInterface(iid, ppObject); }

        STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
        STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
        STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
        STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags) override;
        STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
        STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;

    protected:
        HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override;

    private:
        CSplitterOutputPin& m_output;
    };

    // What the hidden pin connects to. It speaks for the downstream pin.
    class CRelayPin : public WithInterfaces<CBasePin, IMemInputPin>
    {
    public:
        explicit CRelayPin(CSplitterOutputPin& output);

        HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;
        HRESULT CheckMediaType(const CMediaType* pType) override;

        STDMETHODIMP EndOfStream() override { return Relay(&IPin::EndOfStream); }
        STDMETHODIMP BeginFlush() override { return Relay(&IPin::BeginFlush); }
        STDMETHODIMP EndFlush() override { return Relay(&IPin::EndFlush); }
        STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

        // IMemInputPin, handed out in place of the downstream pin's for a stream that begins later than the programme.
        STDMETHODIMP GetAllocator(IMemAllocator** ppAllocator) override
        {
            return Relay<IMemInputPin>(&IMemInputPin::GetAllocator, ppAllocator);
        }
        STDMETHODIMP NotifyAllocator(IMemAllocator* pAllocator, BOOL readOnly) override
        {
            return Relay<IMemInputPin>(&IMemInputPin::NotifyAllocator, pAllocator, readOnly);
        }
        STDMETHODIMP GetAllocatorRequirements(ALLOCATOR_PROPERTIES* pProperties) override
        {
            return Relay<IMemInputPin>(&IMemInputPin::GetAllocatorRequirements, pProperties);
        }
        STDMETHODIMP Receive(IMediaSample* pSample) override;
        STDMETHODIMP ReceiveMultiple(IMediaSample** ppSamples, long count, long* pProcessed) override;
        STDMETHODIMP ReceiveCanBlock() override { return Relay<IMemInputPin>(&IMemInputPin::ReceiveCanBlock); }

    private:
        template <class Interface = IPin, class Method, class... Arguments>
        HRESULT Relay(Method method, Arguments... arguments)
        {
            const CComQIPtr<Interface> pDownstream(m_output.GetConnected());
            return pDownstream ? (pDownstream.Get()->*method)(arguments...) : VFW_E_NOT_CONNECTED;
        }

        void MoveStamps(IMediaSample* pSample) const;

        CSplitterOutputPin& m_output;
    };

    CSystemSplitter& m_splitter;
    CComPtr<IPin> m_pHidden; // Changes only while the filter is stopped.
    const std::vector<CMediaType> m_types;
    bool m_ofProgramme = false;
    StreamStart m_start;
    CProgrammeSeeking m_programmeSeeking;
    CRelayPin m_relay;
};
