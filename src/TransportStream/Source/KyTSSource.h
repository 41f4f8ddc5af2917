// The source filter of live TV: it pushes the transport stream of a channel of the TV server into the demultiplexer.
// The pin streams; the filter steers time shift and trick play, for which it stops and restarts the graph.
#pragma once

#include "Public/TransportStreamSource.h"
#include "TransportStream/Source/KyTSSourcePin.h"

class CKyTSSource
    : public WithInterfaces<CSource, IQVTSSourceTimeShift, IQVTSSourceTrickPlay, IQVTSSourceSetChannelStream>
{
public:
    static HRESULT CreateInstance(IBaseFilter** ppFilter) { return CreateUnknown<CKyTSSource>(ppFilter); }

    CKyTSSource();
    ~CKyTSSource() override;

    STDMETHODIMP GetState(DWORD timeoutMs, FILTER_STATE* pState) override;

    // IQVTSSourceTimeShift
    STDMETHODIMP GetMaximumTimeDistance(long* plDistance) override;
    STDMETHODIMP GetCurrentTimeDistance(long* plDistance) override;
    STDMETHODIMP SeekToTimeDistance(long lDistance) override;
    STDMETHODIMP HasTimeShiftBuffer(VARIANT_BOOL* pbHasBuffer, long* plExtentMs) override;
    STDMETHODIMP ForwardTimeShiftValue(long lValue) override;

    // IQVTSSourceTrickPlay
    STDMETHODIMP SetTrickPlaySpeed(double dblSpeed) override;
    STDMETHODIMP GetTrickPlaySpeed(double* pdblSpeed) override;

    // IQVTSSourceSetChannelStream
    STDMETHODIMP SetChannelStream(IUnknown* pChannelStream) override;

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    LONGLONG BufferedTime() const;
    HRESULT ContinueAtSpeed(long lDistance, double dblSpeed, IQVTVTrickPlayOption& trickPlay);

    CKyTSSourcePin& m_pin;
    QVRuntimeLogger::LoggedMember<int> m_lifetime{
        0, L"", QVRuntimeLogger::Severity::Trace, kLogCategory, this, L"CKyTSSource"};
};
