// Lets PCM audio pass unchanged, and hands a copy to a callback when the clock reaches it, so that a visualizer stays
// in step with what is heard.
#pragma once

#include "DirectShowFilter/KyAudioSampleGrabber/AudioBufferCutter.h"
#include "Foundation/Threads/RunnableThread.h"
#include "Platform/Filters/TransInPlaceFilter.h"
#include "Public/AudioSampleGrabber.h"
#include "RuntimeLogger/Log.h"

#include <deque>

class CKyAudioSampleGrabberFilter : public WithInterfaces<CTransInPlaceFilter, IZoltAudioSampleGrabber>
{
public:
    static HRESULT Create(IBaseFilter** ppFilter);

    CKyAudioSampleGrabberFilter();
    ~CKyAudioSampleGrabberFilter() override;

    // IZoltAudioSampleGrabber
    STDMETHODIMP RegisterCallback(IZoltAudioSampleGrabberCallback* pCallback, LONG framesPerBuffer) override;

    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP SetSyncSource(IReferenceClock* pClock) override;

    HRESULT CheckInputType(const CMediaType* pInput) override;
    HRESULT BeginFlush() override;
    HRESULT NewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate) override;

protected:
    HRESULT TransformInPlace(IMediaSample* pSample) override;

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    void Enqueue(GrabbedBuffer buffer);
    // Also gives the callback that the buffer was cut for.
    std::optional<GrabbedBuffer> TakeDueBuffer(REFERENCE_TIME now, CComPtr<IZoltAudioSampleGrabberCallback>& pCallback);
    void DeleteBuffers();

    void AddAdvise();
    void RemoveAdvise();
    DWORD AdviseThread();
    void DeliverDueBuffers();
    void UpdateLatency(IZoltAudioSampleGrabberCallback* pCallback);

    // Guards the clock, the advise and the advise thread's start and end. The advise thread never takes it, so it may
    // be held while that thread is joined; the clock changes only while that thread does not exist.
    std::recursive_mutex m_adviseLock;
    CComPtr<IReferenceClock> m_pClock;
    std::optional<DWORD_PTR> m_adviseCookie;

    // Guards the cutting of samples into buffers, for the streaming thread. Never held while another thread is awaited.
    std::mutex m_grabLock;
    CComPtr<IZoltAudioSampleGrabberCallback> m_pCallback; // Changed under this lock and the queue lock, read under either.
    CAudioBufferCutter m_cutter;

    std::atomic<REFERENCE_TIME> m_streamStart = 0;

    // Taken after the grab lock. Holds the buffers cut for the callback of the moment, each stamped earlier by the
    // latency that callback asks for.
    std::mutex m_queueLock;
    std::deque<GrabbedBuffer> m_queue;
    ULONG m_latencyMs = 0;

    // Held by the advise thread around each call to the callback, and taken by nothing else but a registration, which
    // waits on it with no other lock held.
    std::recursive_mutex m_deliveryLock;

    UniqueHandle m_tick; // The semaphore that the clock releases.
    CEvent m_stopThread;
    CComThreadRunnableAdapter<CKyAudioSampleGrabberFilter> m_threadBody;
    CRunnableThread m_thread;
};
