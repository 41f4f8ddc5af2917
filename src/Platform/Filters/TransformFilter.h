// The base of filters that make one output sample from each input sample.
#pragma once

#include "Platform/Filters/BaseInputPin.h"
#include "Platform/Filters/BaseOutputPin.h"
#include "Platform/Filters/PosPassThru.h"

class CTransformFilter;

// Pin "In", which leaves every decision to its filter.
class CTransformInputPin : public CBaseInputPin
{
public:
    explicit CTransformInputPin(CTransformFilter& filter);

    STDMETHODIMP Receive(IMediaSample* pSample) override;
    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

    HRESULT CheckMediaType(const CMediaType* pType) override;

private:
    CTransformFilter& m_transform;
};

// Pin "Out", which connects only after the input has, and passes seeking upstream.
class CTransformOutputPin : public CBaseOutputPin
{
public:
    explicit CTransformOutputPin(CTransformFilter& filter);

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality quality) override;

    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;

protected:
    HRESULT CheckConnect(IPin* pPeer) override;

    CTransformFilter& Transform() const { return m_transform; }

private:
    CTransformFilter& m_transform;
    CPosPassThru m_position;
};

class CTransformFilter : public CBaseFilter
{
public:
    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;

    CTransformInputPin& Input() const { return *m_pInput; }
    CTransformOutputPin& Output() const { return *m_pOutput; }

    // S_OK accepts; anything else refuses.
    virtual HRESULT CheckInputType(const CMediaType* pInput) = 0;
    virtual HRESULT CheckTransform(const CMediaType* pInput, const CMediaType* pOutput) = 0;

    // The output pin's types and buffers; asked only while the input is connected.
    virtual HRESULT GetMediaType(int position, CMediaType* pType) = 0;
    virtual HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) = 0;

    // Called on the streaming thread, under the receive lock. An override passes the call on to its base.
    virtual HRESULT Receive(IMediaSample* pSample);
    virtual HRESULT EndOfStream();

    // Called on any thread, without a lock: BeginFlush is what frees the streaming thread, and some sources announce a
    // segment from the thread that seeks.
    virtual HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    virtual HRESULT BeginFlush();
    virtual HRESULT EndFlush();

    // Held by the streaming thread during its calls. Lock order: filter lock, then receive lock.
    std::recursive_mutex& ReceiveLock() { return m_receiveLock; }

protected:
    using CBaseFilter::CBaseFilter;

    // The constructor of a concrete filter calls this once. Each pin is constructed from the filter.
    template <class InputPin = CTransformInputPin, class OutputPin = CTransformOutputPin, class Self>
    void CreatePins(Self& self)
    {
        m_pInput = &AddPin<InputPin>(self);
        m_pOutput = &AddPin<OutputPin>(self);
    }

    // The output sample already has the input's times and flags. S_FALSE drops it; the first failure of a run is
    // reported to the graph.
    virtual HRESULT Transform(IMediaSample* pInput, IMediaSample* pOutput) = 0;
    HRESULT DeliverTransformed(HRESULT transformResult, IMediaSample* pSample);

    // Called around each run of a filter whose pins are both connected, while no sample is being processed.
    virtual HRESULT StartStreaming() { return S_OK; }
    virtual HRESULT StopStreaming() { return S_OK; }

private:
    std::recursive_mutex m_receiveLock;
    CTransformInputPin* m_pInput = nullptr;
    CTransformOutputPin* m_pOutput = nullptr;
    bool m_streaming = false;       // Guarded by the filter lock.
    bool m_failureReported = false; // Guarded by the receive lock.
};
