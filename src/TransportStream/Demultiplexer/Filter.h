// The MPEG-2 transport-stream demultiplexer: one input, and outputs for the selected video, audio and teletext PIDs.
// This class is its COM face; the work is the core's. The filter lock comes before the core's lock.
#pragma once

#include "TransportStream/Demultiplexer/FilterWnd.h"
#include "TransportStream/Demultiplexer/InputPin.h"
#include "TransportStream/Demultiplexer/OutputPins.h"

namespace Demultiplexer
{
class CFilter
    : public WithInterfaces<CBaseFilter, IKyDemultiplexer, ISpecifyPropertyPages, IRatingRegionTable, ICaptionService,
                            IKyDemultiplexerFlushingMode, IKyDemultiplexer2, IKyDemultiplexer3>,
      private ICoreOwner
{
public:
    static HRESULT CreateInstance(IBaseFilter** ppFilter) { return CreateUnknown<CFilter>(ppFilter); }

    CFilter();
    ~CFilter() override;

    STDMETHODIMP Run(REFERENCE_TIME start) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Stop() override;
    STDMETHODIMP GetPages(CAUUID* pPages) override;

    // IKyDemultiplexer
    STDMETHODIMP get_PidList(IPidList** ppPidList) override;
    STDMETHODIMP put_VideoPid(long lPid) override;
    STDMETHODIMP put_AudioPid(long lPid) override;
    STDMETHODIMP put_TeletextPid(long lPid) override;
    STDMETHODIMP put_VideoAudioTeletextPids(long lVideoPid, long lAudioPid, long lTeletextPid) override;
    STDMETHODIMP put_PlaybackSpeed(double dblSpeed, VARIANT_BOOL bAdjustTimeStamps) override;
    STDMETHODIMP Reserved() override { return E_NOTIMPL; }
    STDMETHODIMP get_AudioPid(long* plPid) override;
    STDMETHODIMP get_VideoPid(long* plPid) override;
    STDMETHODIMP get_TeletextPid(long* plPid) override;
    STDMETHODIMP get_PlaybackSpeed(double* pdblSpeed, VARIANT_BOOL* pbAdjustTimeStamps) override;
    STDMETHODIMP get_StreamTime(LONGLONG* pllTime) override;
    STDMETHODIMP put_StreamTime(LONGLONG llTime) override;
    STDMETHODIMP put_ContentAdvisoryCallback(IContentAdvisoryCallback* pCallback) override;

    // IKyDemultiplexer2
    STDMETHODIMP put_VideoPid2(long lPid, long lMediaType) override;
    STDMETHODIMP put_AudioPid2(long lPid, long lMediaType) override;
    STDMETHODIMP put_VideoAudioTeletextPids2(long lVideoPid, long lVideoType, long lAudioPid, long lAudioType,
                                             long lTeletextPid) override;

    // IKyDemultiplexer3, IKyDemultiplexerFlushingMode
    STDMETHODIMP put_AutoProgramMode(VARIANT_BOOL bOn) override;
    STDMETHODIMP get_AutoProgramMode(VARIANT_BOOL* pbOn) override;
    STDMETHODIMP put_FlushingMode(VARIANT_BOOL bOn) override;
    STDMETHODIMP get_FlushingMode(VARIANT_BOOL* pbOn) override;

    // IRatingRegionTable, ICaptionService
    STDMETHODIMP get_DimensionCount(long* plCount) override;
    STDMETHODIMP get_Dimension(long lIndex, IRatingRegionTableDimension** ppDimension) override;
    STDMETHODIMP get_RatingRegionName(BSTR* pbstrName) override;
    STDMETHODIMP get_RatingRegion(long* plRegion) override;
    STDMETHODIMP get_ServiceCount(long* plCount) override;
    STDMETHODIMP get_Service(long lIndex, ICaptionServiceData** ppService) override;

    // For the input pin.
    void EndOfStream();
    // With no lock held, so that whatever thread runs the callback may call the filter.
    void ReportAdvisoryChanges(std::span<const CContentAdvisory> advisories);
    void Flush();
    HRESULT DeliverNewSegment(REFERENCE_TIME start, REFERENCE_TIME stop, double rate);
    // A flush of outputs, which the input pin's flush and the changes of the selection and the speed make. In flushing
    // mode, as it is when the flush begins, it begins on each connected output of those given that it has not begun on
    // yet, up to the first that refuses it.
    HRESULT BeginOutputFlush(std::span<const Stream> streams, StreamSet& begun);
    // On every output on which the flush began, whatever the mode is by then and whether another refuses to end.
    HRESULT EndOutputFlush(StreamSet& begun);

    // Whether the input's thread waits in its hold now, as the outputs have enough to deliver.
    bool IsInputWaiting() const { return m_core.IsInputWaiting(); }

private:
    bool IsOutputConnected(Stream stream) const override { return Output(stream).IsConnected(); }
    void SetOutputType(Stream stream, MediaStreamType type) override { Output(stream).SetStreamType(type); }
    void OnStreamTyped(Stream stream) override;
    void OnNewTransportStream() override { NotifyEvent(EC_KY_NEW_TRANSPORT_STREAM, 0, 0); }
    bool OnAutoProgramFound() override { return m_window.PostAction(); }

    CMediaOutputPin& Output(Stream stream) const;
    HRESULT FlushOutputs(std::span<const Stream> streams, double dblSpeedAfter);
    bool StaysAtEnd(Stream stream, double dblSpeedAfter) const;
    HRESULT FlushOutputWhateverTheMode(Stream stream);
    HRESULT SetPid(Stream stream, PidRequest request);
    HRESULT SetAllPids(PidRequest video, PidRequest audio, long lTeletextPid);
    HRESULT GetPid(Stream stream, long* plPid);
    void ApplyAutoProgram();

    CTsDemultiplexer m_core{*this};
    CInputPin& m_input;
    CVideoOutputPin& m_video;
    CAudioOutputPin& m_audio;
    CTeletextOutputPin& m_teletext;
    std::atomic<bool> m_bFlushingMode = true;
    CComPtr<IContentAdvisoryCallback> m_pAdvisoryCallback; // Under the core's lock; called with a reference of its own.
    std::atomic<DWORD> m_advisoryThread = 0;               // The input's thread, while it calls the callback.
    CFilterWnd m_window{[this] { ApplyAutoProgram(); }};
};
} // namespace Demultiplexer
