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
    std::optional<GrabbedBuffer> TakeDueBuffer(REFERENCE_TIME now);
    void DeleteBuffers();

    void AddAdvise();
    void RemoveAdvise();
    DWORD AdviseThread();
    void DeliverDueBuffers();
    void RefreshLatency();

    // Guards the group below. The advise thread never takes it, so it may be held while that thread is joined; and the
    // callback, the clock and the frame count change only while that thread does not exist.
    std::recursive_mutex m_grabLock;
    CComPtr<IZoltAudioSampleGrabberCallback> m_pCallback;
    CComPtr<IReferenceClock> m_pClock;
    CAudioBufferCutter m_cutter;
    std::optional<DWORD_PTR> m_adviseCookie;

    std::atomic<ULONG> m_latencyMs = 0;
    std::atomic<REFERENCE_TIME> m_streamStart = 0;

    std::mutex m_queueLock;
    std::deque<GrabbedBuffer> m_queue;

    UniqueHandle m_tick; // The semaphore that the clock releases.
    CEvent m_stopThread;
    CComThreadRunnableAdapter<CKyAudioSampleGrabberFilter> m_threadBody;
    CRunnableThread m_thread;
};
