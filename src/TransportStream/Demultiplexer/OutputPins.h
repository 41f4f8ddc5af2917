// The demultiplexer's output pins. From Active to Inactive each has a thread that takes samples from the core and
// pushes them downstream; it never takes the filter lock.
#pragma once

#include "Platform/Filters/BaseOutputPin.h"
#include "Platform/Filters/PosPassThru.h"
#include "TransportStream/Demultiplexer/TsDemultiplexer.h"

#include <condition_variable>
#include <thread>

namespace Demultiplexer
{
class CSampleAllocator;

// The log lines that name a pin's own class.
struct PinLogTexts
{
    const wchar_t* pszActive;
    const wchar_t* pszInactive;
    const wchar_t* pszEndOfStream;
};

class CMediaOutputPin : public CBaseOutputPin
{
public:
    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;
    STDMETHODIMP Notify(IBaseFilter* pSender, Quality quality) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;
    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;
    HRESULT DeliverBeginFlush() override;
    HRESULT DeliverEndFlush() override;
    HRESULT Active() override;
    HRESULT Inactive() override;

    // Under the core's lock. A type that the connected pin refuses is offered at the next connection.
    void SetStreamType(MediaStreamType type);
    // Whether the thread has ended the stream downstream since the last flush or activation; under the core's lock.
    bool HasEnded() const { return m_bEnded; }

protected:
    // "Video", "Audio" or "Teletext" names the pin and its log lines.
    CMediaOutputPin(CBaseFilter& filter, IPin& input, CTsDemultiplexer& core, Stream stream, const wchar_t* label,
                    const PinLogTexts& logTexts, CMediaType initialType);

    // Offers the demultiplexer's own allocator first: see SampleAllocator.h.
    HRESULT DecideAllocator(IMemInputPin* pInput, IMemAllocator** ppAllocator) override;

    // One turn of the thread, entered and left with the core's lock held. Waits when there is nothing to do.
    virtual void DeliverNext(std::unique_lock<CMonitor>& coreLock) = 0;

    // Leaves the core's lock while it delivers. What a flush has overtaken is dropped.
    void DeliverSample(std::unique_lock<CMonitor>& coreLock, SamplePtr pSample);
    // Ends the stream downstream once nothing more can come to it, once after each flush, and in a running graph not
    // before its end counts as it should (see CTsDemultiplexer::MayEnd); waits until then or for something to do.
    void DeliverEndOrWait(std::unique_lock<CMonitor>& coreLock);

    CTsDemultiplexer& m_core;
    const Stream m_stream;
    const wchar_t* const m_label;
    const PinLogTexts m_logTexts;

private:
    void ThreadProc();
    HRESULT DeliverInBuffers(SamplePtr& pSample, bool bMarkDiscontinuities, unsigned flushCount);
    HRESULT GetBufferWith(SamplePtr& pSample, ByteReader& rest, IMediaSample** ppBuffer);
    CSampleAllocator* OwnAllocator() const; // Null while the pin delivers in another allocator's buffers.
    HRESULT ChangeMediaType();
    CMediaType PreferredType();
    void DeliverEnd(std::unique_lock<CMonitor>& coreLock);
    template <class Action>
    HRESULT DeliverUnlessFlushed(unsigned flushCount, Action deliver);
    void WaitUntilDelivered();

    CPosPassThru m_position;
    CComPtr<IMemAllocator> m_pOwnAllocator; // Chosen at the connection, when the connected pin took it.
    std::mutex m_typeLock;                  // Held only to copy or replace m_preferredType.
    CMediaType m_preferredType;
    MediaStreamType m_streamType = MediaStreamType_Unknown;
    std::atomic<bool> m_bTypeChanged = false;
    std::atomic<bool> m_bDiscontinuityPending = true;
    std::atomic<unsigned> m_flushCount = 0; // Of beginnings and ends.
    std::atomic<unsigned> m_flushes = 0;    // In progress, the connected pin flushing; changed under the core's lock.

    // Whether the thread is handing a buffer or the end downstream, and whether a flush waits for it to come back.
    enum Delivery : unsigned
    {
        kIdle,
        kDelivering,
        kAwaited
    };
    std::atomic<unsigned> m_delivery = kIdle;
    std::mutex m_deliveredLock; // Held by the flush that waits, and to wake it.
    std::condition_variable m_delivered;
    bool m_bStopRequested = false; // Under the core's lock.
    bool m_bEnded = false;         // Since the last flush or activation; under the core's lock.
    std::thread m_thread;
};

// Ends the stream when its handler does, and at once while it has none or the tables leave its type unknown.
class CElementaryStreamPin : public CMediaOutputPin
{
protected:
    using CMediaOutputPin::CMediaOutputPin;

private:
    void DeliverNext(std::unique_lock<CMonitor>& coreLock) override;
};

class CVideoOutputPin : public CElementaryStreamPin
{
public:
    CVideoOutputPin(CBaseFilter& filter, IPin& input, CTsDemultiplexer& core);

    HRESULT Active() override;

    // Tells the decoder, where it wants to know.
    HRESULT SetRate(double dblRate);
};

class CAudioOutputPin : public CElementaryStreamPin
{
public:
    CAudioOutputPin(CBaseFilter& filter, IPin& input, CTsDemultiplexer& core);
};

// Delivers whole packets, in bulk.
class CTeletextOutputPin : public CMediaOutputPin
{
public:
    CTeletextOutputPin(CBaseFilter& filter, IPin& input, CTsDemultiplexer& core);

private:
    void DeliverNext(std::unique_lock<CMonitor>& coreLock) override;
};
} // namespace Demultiplexer
