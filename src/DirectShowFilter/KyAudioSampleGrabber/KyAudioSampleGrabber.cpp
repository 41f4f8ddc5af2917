#include "DirectShowFilter/KyAudioSampleGrabber/KyAudioSampleGrabber.h"

#include "Platform/Filters/Samples.h"

namespace
{

constexpr REFERENCE_TIME kAdvisePeriod = 20 * kUnitsPerMillisecond;
constexpr LONG kMostPendingTicks = 100;

bool IsWaveAudio(const CMediaType& type, const GUID& subtype)
{
    return type.majortype == MEDIATYPE_Audio && type.subtype == subtype && type.formattype == FORMAT_WaveFormatEx;
}

ULONG LatencyOf(IZoltAudioSampleGrabberCallback* pCallback)
{
    ULONG latencyMs = 0;
    if (pCallback)
        pCallback->GetLatency(&latencyMs);
    return latencyMs;
}

} // namespace

HRESULT CKyAudioSampleGrabberFilter::Create(IBaseFilter** ppFilter)
{
    QV_TRACE_METHOD();
    return CreateUnknown<CKyAudioSampleGrabberFilter>(ppFilter);
}

CKyAudioSampleGrabberFilter::CKyAudioSampleGrabberFilter()
    : WithInterfaces(CLSID_KyAudioSampleGrabberFilter, /*modifiesData*/ true),
      m_tick(CreateSemaphoreW(nullptr, 0, kMostPendingTicks, nullptr)),
      m_threadBody(this, &CKyAudioSampleGrabberFilter::AdviseThread),
      m_thread(&m_threadBody, "KyAudioSampleGrabber Advise Thread")
{
    QV_TRACE_METHOD();
}

CKyAudioSampleGrabberFilter::~CKyAudioSampleGrabberFilter()
{
    QV_TRACE_METHOD();
    RemoveAdvise();
}

STDMETHODIMP CKyAudioSampleGrabberFilter::RegisterCallback(IZoltAudioSampleGrabberCallback* pCallback,
                                                           LONG framesPerBuffer)
{
    // The advise thread goes on running: joining it would hold this caller up for as long as a callback takes, and
    // would never end when the callback itself calls in here.
    QV_TRACE_METHOD();
    const ULONG latencyMs = LatencyOf(pCallback);
    CComPtr<IZoltAudioSampleGrabberCallback> pOld;
    {
        const std::scoped_lock lock(m_grabLock);
        m_cutter.SetFramesPerBuffer(framesPerBuffer);
        const std::scoped_lock queueLock(m_queueLock);
        m_queue.clear();
        pOld = std::exchange(m_pCallback, pCallback);
        m_latencyMs = latencyMs;
    }

    // Once a call to the old callback under way has returned, none follows. On the advise thread, that call is this
    // one's caller, and the lock is its own already.
    const std::scoped_lock deliveryLock(m_deliveryLock);
    return S_OK;
}

STDMETHODIMP CKyAudioSampleGrabberFilter::Run(REFERENCE_TIME start)
{
    QV_TRACE_METHOD();
    m_streamStart = start;
    AddAdvise();
    return CTransInPlaceFilter::Run(start);
}

STDMETHODIMP CKyAudioSampleGrabberFilter::Stop()
{
    // Samples stop first, or one could slip into the queue and be delivered in the next run.
    QV_TRACE_METHOD();
    const HRESULT hr = CTransInPlaceFilter::Stop();
    RemoveAdvise();
    DeleteBuffers();
    return hr;
}

STDMETHODIMP CKyAudioSampleGrabberFilter::SetSyncSource(IReferenceClock* pClock)
{
    QV_TRACE_METHOD();
    const std::scoped_lock lock(m_adviseLock);
    RemoveAdvise();
    DeleteBuffers();
    m_pClock = pClock;
    AddAdvise();
    return CTransInPlaceFilter::SetSyncSource(pClock);
}

HRESULT CKyAudioSampleGrabberFilter::CheckInputType(const CMediaType* pInput)
{
    QV_TRACE_METHOD();
    const bool accepted = IsWaveAudio(*pInput, MEDIASUBTYPE_PCM) || IsWaveAudio(*pInput, MEDIASUBTYPE_DOLBY_AC3_SPDIF);
    return accepted ? S_OK : VFW_E_TYPE_NOT_ACCEPTED;
}

HRESULT CKyAudioSampleGrabberFilter::BeginFlush()
{
    QV_TRACE_METHOD();
    const HRESULT hr = CTransInPlaceFilter::BeginFlush();
    const std::scoped_lock lock(m_grabLock);
    DeleteBuffers();
    return hr;
}

HRESULT CKyAudioSampleGrabberFilter::NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate)
{
    QV_TRACE_METHOD();
    const HRESULT hr = CTransInPlaceFilter::NewSegment(start, stop, rate);
    const std::scoped_lock lock(m_adviseLock);
    RemoveAdvise();
    DeleteBuffers();
    AddAdvise();
    return hr;
}

HRESULT CKyAudioSampleGrabberFilter::TransformInPlace(IMediaSample* pSample)
{
    const std::scoped_lock lock(m_grabLock);
    if (!m_pCallback)
        return S_OK;
    if (Input().IsFlushing())
        return S_FALSE;

    const CMediaType& type = Input().CurrentMediaType();
    if (!IsWaveAudio(type, MEDIASUBTYPE_PCM) || !GetWaveFormat(type))
    {
        const bool isSpdif = type.subtype == MEDIASUBTYPE_DOLBY_AC3_SPDIF;
        QV_LOG_WARNING(isSpdif ? L"mediatype is SPDIF, cannot interpret this!" : L"mediatype not valid");
        return S_OK;
    }
    if (pSample->IsDiscontinuity() == S_OK)
    {
        QV_LOG_WARNING(L"discontinuities might not be handled nicely by the sample grabber filter!");
        DeleteBuffers();
    }

    m_cutter.Append(type, SampleData(pSample), SampleStartTime(pSample),
                    [this](GrabbedBuffer buffer) { Enqueue(std::move(buffer)); });
    return S_OK;
}

void CKyAudioSampleGrabberFilter::Enqueue(GrabbedBuffer buffer)
{
    const WAVEFORMATEX& format = *GetWaveFormat(buffer.type);
    for (const wchar_t* pName : {L"buffer.wfex", L"wf"})
    {
        QV_LOG_TRACE(L"%s->cbSize: %d", pName, format.cbSize);
        QV_LOG_TRACE(L"%s->wFormatTag: %d", pName, format.wFormatTag);
        QV_LOG_TRACE(L"%s->nChannels: %d", pName, format.nChannels);
        QV_LOG_TRACE(L"%s->wBitsPerSample: %d", pName, format.wBitsPerSample);
    }

    const std::scoped_lock lock(m_queueLock);
    buffer.time -= m_latencyMs * kUnitsPerMillisecond;
    m_queue.push_back(std::move(buffer));
}

std::optional<GrabbedBuffer> CKyAudioSampleGrabberFilter::TakeDueBuffer(REFERENCE_TIME now,
                                                                        CComPtr<IZoltAudioSampleGrabberCallback>& pCallback)
{
    const std::scoped_lock lock(m_queueLock);
    if (m_queue.empty() || m_queue.front().time > now)
        return std::nullopt;

    GrabbedBuffer buffer = std::move(m_queue.front());
    m_queue.pop_front();
    pCallback = m_pCallback;
    return buffer;
}

void CKyAudioSampleGrabberFilter::DeleteBuffers()
{
    QV_TRACE_METHOD();
    const std::scoped_lock lock(m_queueLock);
    m_queue.clear();
}

void CKyAudioSampleGrabberFilter::AddAdvise()
{
    QV_TRACE_METHOD();
    const std::scoped_lock lock(m_adviseLock);
    RemoveAdvise();

    DWORD_PTR cookie = 0;
    const auto tick = reinterpret_cast<HSEMAPHORE>(m_tick.get());
    if (m_pClock && SUCCEEDED(m_pClock->AdvisePeriodic(m_streamStart, kAdvisePeriod, tick, &cookie)))
        m_adviseCookie = cookie;
    m_thread.Start();
}

void CKyAudioSampleGrabberFilter::RemoveAdvise()
{
    QV_TRACE_METHOD();
    const std::scoped_lock lock(m_adviseLock);
    if (const auto cookie = std::exchange(m_adviseCookie, std::nullopt))
        m_pClock->Unadvise(*cookie);

    if (m_thread.IsRunning())
    {
        m_stopThread.Set();
        m_thread.Wait();
        m_stopThread.Reset();
    }
}

DWORD CKyAudioSampleGrabberFilter::AdviseThread()
{
    QV_TRACE_METHOD();

    // The stop comes first, so that a slow callback with ticks piling up cannot keep it waiting.
    const HANDLE events[] = {m_stopThread.Handle(), m_tick.get()};
    DWORD result;
    while ((result = WaitForMultipleObjects(2, events, FALSE, INFINITE)) == WAIT_OBJECT_0 + 1)
        DeliverDueBuffers();

    if (result != WAIT_OBJECT_0)
        QV_LOG_WARNING(L"Something went wrong in AdviseThread's WaitForMultipleObjects");
    return 0;
}

void CKyAudioSampleGrabberFilter::DeliverDueBuffers()
{
    if (!m_pClock)
    {
        QV_LOG_WARNING(L"No reference clock");
        return;
    }

    REFERENCE_TIME now = 0;
    m_pClock->GetTime(&now);
    now -= m_streamStart;
    for (;;)
    {
        const std::scoped_lock deliveryLock(m_deliveryLock);
        CComPtr<IZoltAudioSampleGrabberCallback> pCallback;
        const auto buffer = TakeDueBuffer(now, pCallback);
        if (!buffer)
            return;

        QV_LOG_TRACE(L"Samples produced");
        if (!pCallback)
        {
            QV_LOG_WARNING(L"No callback");
            continue;
        }
        UpdateLatency(pCallback);
        pCallback->ReceiveSamples(GetWaveFormat(buffer->type), buffer->frames, buffer->data.data());
    }
}

void CKyAudioSampleGrabberFilter::UpdateLatency(IZoltAudioSampleGrabberCallback* pCallback)
{
    const ULONG latencyMs = LatencyOf(pCallback);
    const std::scoped_lock lock(m_queueLock);
    if (m_pCallback == pCallback) // A callback that has just been replaced no longer decides.
        m_latencyMs = latencyMs;
}
