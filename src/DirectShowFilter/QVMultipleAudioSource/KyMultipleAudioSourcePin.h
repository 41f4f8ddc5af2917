// The output pin of the multiple-audio source. It pulls frames from the played sequence, times them, and tells the
// graph's owner how playing goes on. Its seeking is in KyMultipleAudioSourceSeeking.cpp.
#pragma once

#include "DirectShowFilter/Common/DataFlowGate.h"
#include "DirectShowFilter/QVMultipleAudioSource/PlayedSequence.h"
#include "DirectShowFilter/QVMultipleAudioSource/WorkOrder.h"
#include "Platform/Filters/Source.h"
#include "Public/MultipleAudioSource.h"

class CKyMultipleAudioSourcePin : public WithInterfaces<CSourceStream, IMediaSeeking>
{
public:
    explicit CKyMultipleAudioSourcePin(CSource& filter);

    CPlayedSequence& Sequence() { return m_sequence; }
    CWorkOrder& WorkOrder() { return m_workOrder; }
    CDataFlowGate& Gate() { return m_gate; }

    // A negative time removes the stop position.
    void SetStopPosition(REFERENCE_TIME stop) { m_stop = stop; }

    // Downstream filters are told the segment rate.
    HRESULT ChangeRate(double rate, double segmentRate);

    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;

    // IMediaSeeking
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP QueryPreferredFormat(GUID* pFormat) override { return GetTimeFormat(pFormat); }
    STDMETHODIMP GetTimeFormat(GUID* pFormat) override { return ReturnValue(pFormat, TIME_FORMAT_MEDIA_TIME); }
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override { return IsFormatSupported(pFormat); }
    STDMETHODIMP SetTimeFormat(const GUID* pFormat) override;
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG source,
                                   const GUID* pSourceFormat) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags) override;
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG* pStop) override;
    STDMETHODIMP GetAvailable(LONGLONG* pEarliest, LONGLONG* pLatest) override;
    STDMETHODIMP SetRate(double rate) override { return ChangeRate(rate, rate); }
    STDMETHODIMP GetRate(double* pRate) override { return ReturnValue(pRate, m_rate.load()); }
    STDMETHODIMP GetPreroll(LONGLONG* pPreroll) override { return ReturnValue(pPreroll, 0); }

protected:
    using CSourceStream::GetMediaType;
    HRESULT GetMediaType(CMediaType* pType) override;
    HRESULT OnThreadStartPlay() override;
    HRESULT FillBuffer(IMediaSample* pSample) override;

private:
    static constexpr REFERENCE_TIME kNoStop = -1;

    // What one read of the sequence gave.
    struct Chunk
    {
        SequenceFormat format;
        LONGLONG position = 0;
        LONG frames = 0;
        LONG entryIndex = -1;
        std::optional<KyMultipleAudioEvent> whyEmpty;
        bool atStop = false;
    };

    HRESULT FillFromSequence(IMediaSample* pSample);
    HRESULT FillWithSilence(IMediaSample* pSample);
    HRESULT ReadChunk(IQVMAAudioSampleSequence* pSequence, std::span<BYTE> buffer, REFERENCE_TIME stop, Chunk& chunk);
    HRESULT Stamp(IMediaSample* pSample, LONGLONG size, REFERENCE_TIME mediaStart, REFERENCE_TIME duration);
    void Raise(KyMultipleAudioEvent event, LONG parameter = 0);
    HRESULT ApplyStop(const LONGLONG* pStop, DWORD positioning, REFERENCE_TIME current);

    CPlayedSequence m_sequence;
    CWorkOrder m_workOrder;
    CDataFlowGate m_gate;

    std::atomic<REFERENCE_TIME> m_seekOrigin = 0;
    std::atomic<REFERENCE_TIME> m_mediaTime = 0; // Where the last sample ended.
    std::atomic<REFERENCE_TIME> m_stop = kNoStop;
    std::atomic<double> m_rate = 1.0;

    // The streaming thread's; others touch them only while it is idle.
    REFERENCE_TIME m_streamTime = 0;
    bool m_discontinuity = false;
    std::optional<double> m_rateOfNewSegment;
    LONG m_reportedIndex = -1;
    CComPtr<IQVCFVoidPointerHolder> m_pBufferHolder;
};
