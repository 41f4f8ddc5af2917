#include "TransportStream/Demultiplexer/OutputPins.h"

#include "Platform/Filters/Samples.h"
#include "TransportStream/Demultiplexer/Diagnostics.h"
#include "TransportStream/Demultiplexer/SampleAllocator.h"
#include "TransportStream/Demultiplexer/StreamTypes.h"

namespace Demultiplexer
{
namespace
{
constexpr LONG kBufferCount = 8;

// The rate property of decoders, which MinGW's headers lack.
constexpr DWORD AM_RATE_SimpleRateChange = 1;
struct AM_SimpleRateChange
{
    REFERENCE_TIME StartTime;
    LONG Rate; // 10000 over the speed.
};
static_assert(sizeof(AM_SimpleRateChange) == 16);

constexpr PinLogTexts kVideoLogTexts{L"CVideoOutputPin::Active()", L"CVideoOutputPin::Inactive()",
                                     L"CVideoOutputPin::ThreadProc(). Delivering end of stream."};
constexpr PinLogTexts kAudioLogTexts{L"CAudioOutputPin::Active()", L"CAudioOutputPin::Inactive()",
                                     L"CAudioOutputPin::ThreadProc(). Delivering end of stream."};
constexpr PinLogTexts kTeletextLogTexts{L"CTeletextOutputPin::Active()", L"CTeletextOutputPin::Inactive()",
                                        L"CTeletextOutputPin::ThreadProc(). Delivering end of stream."};

// Leaves a lock for as long as it lives.
class CUnlocked
{
public:
    explicit CUnlocked(std::unique_lock<CMonitor>& lock) : m_lock(lock) { m_lock.unlock(); }
    ~CUnlocked() { m_lock.lock(); }

private:
    std::unique_lock<CMonitor>& m_lock;
};
} // namespace

CMediaOutputPin::CMediaOutputPin(CBaseFilter& filter, IPin& input, CTsDemultiplexer& core, Stream stream,
                                 const wchar_t* label, const PinLogTexts& logTexts, CMediaType initialType)
    : CBaseOutputPin(filter, std::wstring(label) + L" Output"), m_core(core), m_stream(stream), m_label(label),
      m_logTexts(logTexts), m_position(*this, input), m_preferredType(std::move(initialType))
{
}

HRESULT CMediaOutputPin::NonDelegatingQueryInterface(REFIID iid, void** ppObject)
{
    if (CPosPassThru::IsSeekingInterface(iid))
        return m_position.NonDelegatingQueryInterface(iid, ppObject);
    return CBaseOutputPin::NonDelegatingQueryInterface(iid, ppObject);
}

STDMETHODIMP CMediaOutputPin::Notify(IBaseFilter*, Quality quality)
{
    DemuxTrace(L"Filter (pin %s) receiving too %s data. adjustment: %d, late: %d\n", Name().c_str(),
               quality.Type == Famine ? L"little" : L"much", quality.Proportion / 10, static_cast<LONG>(quality.Late));
    return S_OK;
}

CMediaType CMediaOutputPin::PreferredType()
{
    const std::scoped_lock lock(m_typeLock);
    return m_preferredType;
}

HRESULT CMediaOutputPin::GetMediaType(int position, CMediaType* pType)
{
    DemuxTrace(L"CMediaOutputPin::GetMediaType()\n");
    if (position < 0)
        return E_INVALIDARG;
    return ProposeSingleType(position, PreferredType(), pType);
}

HRESULT CMediaOutputPin::CheckMediaType(const CMediaType* pType)
{
    const CMediaType preferred = PreferredType();
    const std::pair<GUID AM_MEDIA_TYPE::*, const wchar_t*> parts[] = {{&AM_MEDIA_TYPE::majortype, L"major type"},
                                                                      {&AM_MEDIA_TYPE::subtype, L"subtype"},
                                                                      {&AM_MEDIA_TYPE::formattype, L"format type"}};
    for (const auto& [part, name] : parts)
    {
        if (pType->*part == preferred.*part)
            continue;
        DemuxTrace(L"CMediaOutputPin::CheckMediaType() - another %s!\n", name);
        return S_FALSE;
    }
    return S_OK;
}

HRESULT CMediaOutputPin::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    if (!pAllocator || !pRequest)
        return E_POINTER;

    // Smaller buffers will do: a sample is then cut into several.
    pRequest->cBuffers = kBufferCount;
    pRequest->cbBuffer = kLargestSampleSize;
    ALLOCATOR_PROPERTIES granted{};
    pAllocator->SetProperties(pRequest, &granted);
    DemuxTrace(L"CMediaOutputPin::DecideBufferSize() - Buffer info count: %d, size: %d\n", granted.cBuffers,
               granted.cbBuffer);
    return S_OK;
}

HRESULT CMediaOutputPin::DecideAllocator(IMemInputPin* pInput, IMemAllocator** ppAllocator)
{
    // A pin that needs buffers of its own, such as a renderer's surfaces, refuses ours, and ours refuses what it cannot
    // give, such as an alignment beyond a page.
    m_pOwnAllocator.Release();
    CComPtr<IMemAllocator> pAllocator;
    ALLOCATOR_PROPERTIES granted{};
    if (SUCCEEDED(CreateUnknown<CSampleAllocator>(&pAllocator)) && SUCCEEDED(TryAllocator(pInput, pAllocator)) &&
        SUCCEEDED(pAllocator->GetProperties(&granted)) && granted.cBuffers > 0)
    {
        m_pOwnAllocator = pAllocator;
        return pAllocator.CopyTo(ppAllocator);
    }
    return CBaseOutputPin::DecideAllocator(pInput, ppAllocator);
}

CSampleAllocator* CMediaOutputPin::OwnAllocator() const
{
    IMemAllocator* pAllocator = Allocator();
    return pAllocator && pAllocator == m_pOwnAllocator ? static_cast<CSampleAllocator*>(pAllocator) : nullptr;
}

// Flushes overlap, as a change of PID does within the input's flush: the connected pin is flushed from the first
// begin-flush that it takes to the end-flush of the last one in progress. What the thread has taken before a flush that
// the connected pin took is dropped, unless it is already on its way downstream.
HRESULT CMediaOutputPin::DeliverBeginFlush()
{
    const std::scoped_lock lock(m_core.Lock());
    if (m_flushes == 0)
        RETURN_IF_FAILED(CBaseOutputPin::DeliverBeginFlush());
    ++m_flushes;
    ++m_flushCount;
    return S_OK;
}

// Not before what was on its way downstream as the flush began has arrived, which the flushing connected pin drops:
// arriving after the end-flush, it would pass for what came after. Until the end-flush has gone down, whatever the
// thread takes is dropped too, and it looks again for what to do afterwards. The flush takes the connected pin out of
// its end, which it then needs again. S_FALSE when none is in progress, as after one that the connected pin refused.
HRESULT CMediaOutputPin::DeliverEndFlush()
{
    const std::scoped_lock lock(m_core.Lock());
    if (m_flushes == 0)
        return S_FALSE;
    if (m_flushes > 1)
    {
        --m_flushes;
        return S_OK;
    }
    WaitUntilDelivered();
    m_bDiscontinuityPending = true;
    const HRESULT hr = CBaseOutputPin::DeliverEndFlush();
    ++m_flushCount;
    m_flushes = 0;
    m_bEnded = false;
    m_core.LeaveEnd(m_stream);
    m_core.WakeOutput(m_stream);
    return hr;
}

// The flush that waits may hold the core's lock, which the thread does not take while it delivers.
void CMediaOutputPin::WaitUntilDelivered()
{
    std::unique_lock lock(m_deliveredLock);
    for (unsigned delivery = m_delivery; delivery != kIdle; delivery = m_delivery)
    {
        if (delivery == kDelivering && !m_delivery.compare_exchange_strong(delivery, kAwaited))
            continue;
        m_delivered.wait(lock);
    }
}

// Costs the thread no lock, unless a flush waits. The state is set before the flush is looked at, so that a flush that
// begins too late for this thread to see it finds the thread delivering, and waits.
template <class Action>
HRESULT CMediaOutputPin::DeliverUnlessFlushed(unsigned flushCount, Action deliver)
{
    m_delivery = kDelivering;
    const ScopeExit delivered([this] {
        if (m_delivery.exchange(kIdle) != kAwaited)
            return;
        const std::scoped_lock lock(m_deliveredLock);
        m_delivered.notify_all();
    });
    if (m_flushes > 0 || flushCount != m_flushCount)
        return S_FALSE;
    deliver();
    return S_OK;
}

// A thread that cannot be made fails the pause, so that the filter stops the pins that it made active.
HRESULT CMediaOutputPin::Active()
try
{
    LogPrintf(LogControl, L"%s", m_logTexts.pszActive);
    RETURN_IF_FAILED(CBaseOutputPin::Active());
    {
        const std::scoped_lock lock(m_core.Lock());
        m_bStopRequested = false;
        m_bEnded = false;
        m_core.LeaveEnd(m_stream);
    }
    m_thread = std::thread(&CMediaOutputPin::ThreadProc, this);
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CMediaOutputPin::Inactive()
{
    LogPrintf(LogControl, L"%s", m_logTexts.pszInactive);
    {
        const std::scoped_lock lock(m_core.Lock());
        m_bStopRequested = true;
        // The connected pin, stopped first, flushes no more. One that takes a begin-flush while stopped flushes on
        // into the next run, until its end-flush.
        m_flushes = 0;
        m_core.Lock().NotifyAll();
    }

    // This frees a thread that waits for a buffer.
    const HRESULT hr = CBaseOutputPin::Inactive();
    if (m_thread.joinable())
        m_thread.join();
    return hr;
}

void CMediaOutputPin::ThreadProc()
try
{
    if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)))
        return;
    const ScopeExit leaveCom(CoUninitialize);

    std::unique_lock lock(m_core.Lock());
    while (!m_bStopRequested)
        DeliverNext(lock);
}
catch (...)
{
    Filter().NotifyEvent(EC_ERRORABORT, HResultFromCaughtException(), 0);
}

void CMediaOutputPin::DeliverSample(std::unique_lock<CMonitor>& coreLock, SamplePtr pSample)
{
    constexpr const wchar_t* kNames[] = {L"video", L"audio", L"teletext"};
    LogPrintf(LogEverySample, L"Deliver %s payload", kNames[static_cast<size_t>(m_stream)]);
    // An output that has ended downstream, as one that a change with the flushing mode off has left there, stays at its
    // end for the others' ends, which would otherwise wait for one of its own that never comes.
    if (!m_bEnded)
        m_core.LeaveEnd(m_stream);

    // With adjusted time stamps a fast stream is all gaps, which the decoder is not to know.
    const bool bMarkDiscontinuities = m_core.GetPlaybackSpeed() == 1.0 || !m_core.AdjustsTimeStamps();
    const unsigned flushCount = m_flushCount;
    std::vector<SamplePtr> returned;
    {
        const CUnlocked unlocked(coreLock);
        DeliverInBuffers(pSample, bMarkDiscontinuities, flushCount);
        if (CSampleAllocator* pAllocator = OwnAllocator())
            returned = pAllocator->TakeReturnedSamples();
    }
    // Their memory serves again. A sample lent to a buffer comes back with it.
    if (CStreamBuffer* pQueue = m_core.GetQueue(m_stream))
    {
        if (pSample)
            pQueue->Recycle(std::move(pSample));
        for (SamplePtr& pReturned : returned)
            pQueue->Recycle(std::move(pReturned));
    }
}

HRESULT CMediaOutputPin::DeliverInBuffers(SamplePtr& pSample, bool bMarkDiscontinuities, unsigned flushCount)
{
    // Lent to a buffer, the sample lives on until this thread takes it back.
    const CRefTimeBuffer& sample = *pSample;
    REFERENCE_TIME start = sample.time.value_or(0);
    REFERENCE_TIME stop = start + 1;
    bool bDiscontinuity = sample.bDiscontinuity;

    for (ByteReader rest(sample.Bytes()); !rest.Empty();)
    {
        CComPtr<IMediaSample> pBuffer;
        if (const HRESULT hr = GetBufferWith(pSample, rest, &pBuffer); hr != S_OK)
            return hr;
        const HRESULT hr = DeliverUnlessFlushed(flushCount, [&] {
            bDiscontinuity |= m_bDiscontinuityPending.exchange(false);
            pBuffer->SetTime(sample.time ? &start : nullptr, sample.time ? &stop : nullptr);
            pBuffer->SetSyncPoint(sample.time.has_value());
            pBuffer->SetDiscontinuity(bDiscontinuity && bMarkDiscontinuities);
            if (m_bTypeChanged.exchange(false))
            {
                CMediaType type = PreferredType();
                pBuffer->SetMediaType(&type);
            }
            Deliver(pBuffer);
        });
        if (hr != S_OK)
            return hr;
    }
    return S_OK;
}

// The pin's own allocator shows a whole sample that fits its buffers; otherwise as much of the rest as fits is copied.
// S_FALSE when a buffer can take nothing.
HRESULT CMediaOutputPin::GetBufferWith(SamplePtr& pSample, ByteReader& rest, IMediaSample** ppBuffer)
{
    CSampleAllocator* pAllocator = OwnAllocator();
    if (pAllocator && pSample && rest.Remaining() == pSample->Size())
    {
        if (const HRESULT hr = pAllocator->GetBufferShowing(pSample, ppBuffer); hr != S_FALSE)
        {
            if (SUCCEEDED(hr))
                rest.Bytes(rest.Remaining());
            return hr;
        }
    }

    RETURN_IF_FAILED(GetDeliveryBuffer(ppBuffer));
    const ByteSpan part = rest.Bytes(std::min(rest.Remaining(), SampleBuffer(*ppBuffer).size()));
    RETURN_IF_FAILED(SetSampleData(*ppBuffer, {reinterpret_cast<const BYTE*>(part.data()), part.size()}));
    return part.empty() ? S_FALSE : S_OK;
}

// A flush that overtakes the end clears m_bEnded again, after it has taken the connected pin out of flushing.
void CMediaOutputPin::DeliverEnd(std::unique_lock<CMonitor>& coreLock)
{
    m_bEnded = true;
    m_core.OnOutputEnded(m_stream);
    const unsigned flushCount = m_flushCount;
    const CUnlocked unlocked(coreLock);
    DeliverUnlessFlushed(flushCount, [this] { DeliverEndOfStream(); });
}

void CMediaOutputPin::DeliverEndOrWait(std::unique_lock<CMonitor>& coreLock)
{
    if (m_bEnded || !m_core.IsAtEnd(m_stream) || !m_core.MayEnd(m_stream))
        return m_core.WaitForWork(m_stream);
    if (m_core.GetPid(m_stream) == 0)
        LogPrintf(LogControl, L"%s end of stream", m_label);
    else
        LogPrintf(LogControl, L"%s", m_logTexts.pszEndOfStream);
    DeliverEnd(coreLock);
}

void CMediaOutputPin::SetStreamType(MediaStreamType type)
{
    if (type == MediaStreamType_Unknown || std::exchange(m_streamType, type) == type)
        return;
    {
        const std::scoped_lock lock(m_typeLock);
        m_preferredType = MediaTypeOf(type);
    }
    ChangeMediaType();
}

HRESULT CMediaOutputPin::ChangeMediaType()
{
    const CComPtr<IPin> pPeer = GetConnected();
    if (!pPeer)
    {
        LogPrintf(LogControl, L"CMediaOutputPin::ChangeMediaType() => Pin NOT connected!");
        return S_OK;
    }

    const CMediaType type = PreferredType();
    HRESULT hr = S_FALSE;
    if (const CComQIPtr<IPinConnection> pConnection = pPeer)
    {
        hr = pConnection->DynamicQueryAccept(&type);
        LogPrintf(LogControl, L"CMediaOutputPin::ChangeMediaType() => DynamicQueryAccept, HRESULT: 0x%08x", hr);
        if (hr == S_OK)
            RETURN_IF_FAILED(pPeer->ReceiveConnection(this, &type));
    }
    if (hr != S_OK)
    {
        hr = pPeer->QueryAccept(&type);
        LogPrintf(LogControl, L"CMediaOutputPin::ChangeMediaType() => QueryAccept, HRESULT: 0x%08x", hr);
        if (hr != S_OK)
            return hr;
    }

    RETURN_IF_FAILED(SetMediaType(&type));
    m_bTypeChanged = true;
    return S_OK;
}

void CElementaryStreamPin::DeliverNext(std::unique_lock<CMonitor>& coreLock)
{
    if (m_core.GetPid(m_stream) != 0)
    {
        m_core.AfterDelivery();
        CStreamBuffer* pQueue = m_core.GetQueue(m_stream);
        if (pQueue && pQueue->GetCount() > 0)
            return DeliverSample(coreLock, pQueue->Pop());
    }
    DeliverEndOrWait(coreLock);
}

CVideoOutputPin::CVideoOutputPin(CBaseFilter& filter, IPin& input, CTsDemultiplexer& core)
    : CElementaryStreamPin(filter, input, core, Stream::Video, L"Video", kVideoLogTexts,
                           MediaTypeOf(MediaStreamType_Mpeg2Video))
{
}

HRESULT CVideoOutputPin::Active()
{
    std::unique_lock lock(m_core.Lock());
    const double dblRate = m_core.AdjustsTimeStamps() ? 1.0 : m_core.GetPlaybackSpeed();
    lock.unlock();

    SetRate(dblRate);
    return CElementaryStreamPin::Active();
}

HRESULT CVideoOutputPin::SetRate(double dblRate)
{
    if (dblRate == 0.0)
        return E_INVALIDARG;

    CComPtr<IPin> pPeer;
    RETURN_IF_FAILED(ConnectedTo(&pPeer));
    const CComQIPtr<IKsPropertySet> pProperties(pPeer);
    if (!pProperties)
        return E_POINTER;

    DWORD dwSupport = 0;
    const HRESULT hr = pProperties->QuerySupported(AM_KSPROPSETID_TSRateChange, AM_RATE_SimpleRateChange, &dwSupport);
    if (FAILED(hr) || !(dwSupport & KSPROPERTY_SUPPORT_SET))
        return hr;

    AM_SimpleRateChange change{0, static_cast<LONG>(10000.0 / dblRate)};
    return pProperties->Set(AM_KSPROPSETID_TSRateChange, AM_RATE_SimpleRateChange, nullptr, 0, &change, sizeof(change));
}

CAudioOutputPin::CAudioOutputPin(CBaseFilter& filter, IPin& input, CTsDemultiplexer& core)
    : CElementaryStreamPin(filter, input, core, Stream::Audio, L"Audio", kAudioLogTexts,
                           MediaTypeOf(MediaStreamType_Mpeg2Audio))
{
}

CTeletextOutputPin::CTeletextOutputPin(CBaseFilter& filter, IPin& input, CTsDemultiplexer& core)
    : CMediaOutputPin(filter, input, core, Stream::Teletext, L"Teletext", kTeletextLogTexts,
                      CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_None))
{
}

void CTeletextOutputPin::DeliverNext(std::unique_lock<CMonitor>& coreLock)
{
    SamplePtr pSample = m_core.GetNextTeletextSample();
    m_core.AfterDelivery(); // Alone, teletext may hold the input.
    if (pSample)
        return DeliverSample(coreLock, std::move(pSample));
    DeliverEndOrWait(coreLock);
}
} // namespace Demultiplexer
