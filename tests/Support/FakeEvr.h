// What an EVR presenter meets inside the renderer, for the things that the system's cannot be made to do here: a clock
// that the test sets, a record of events, and a mixer that holds any number of frames and can be made to fail.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <atomic>
#include <deque>
#include <optional>
#include <tuple>
#include <vector>

namespace Support
{
class FakeEvr : public CComObjectRootEx<CComMultiThreadModel>,
                public IMFTopologyServiceLookup,
                public IMediaEventSink,
                public IMFClock,
                public IMFTransform,
                public IMFVideoDeviceID
{
public:
    BEGIN_COM_MAP(FakeEvr)
        COM_INTERFACE_ENTRY(IMFTopologyServiceLookup)
        COM_INTERFACE_ENTRY(IMediaEventSink)
        COM_INTERFACE_ENTRY(IMFClock)
        COM_INTERFACE_ENTRY(IMFTransform)
        COM_INTERFACE_ENTRY(IMFVideoDeviceID)
    END_COM_MAP()

    static constexpr LONGLONG kFrameDuration = 400'000;
    using Event = std::tuple<LONG_PTR, LONG_PTR>;

    // Progressive RGB32 at 25 frames a second, which the test may change before it negotiates.
    IMFMediaType* OfferType(UINT32 width, UINT32 height, UINT32 pixelAspectX = 1, UINT32 pixelAspectY = 1);
    CComPtr<IMFMediaType> OutputType();

    // Frames that look like those of numbered.mp4, and have their times.
    void AddFrames(int first, int count);
    size_t WaitingFrames();
    void FailNextOutput(HRESULT hr) { m_hrNextOutput = hr; }

    void SetClockToFrame(int number) { m_time = number * kFrameDuration; }
    std::vector<Event> Events(long code);

    // IMFTopologyServiceLookup, IMediaEventSink, IMFVideoDeviceID
    STDMETHODIMP LookupService(MF_SERVICE_LOOKUP_TYPE, DWORD, REFGUID, REFIID iid, void** ppv, DWORD*) override;
    STDMETHODIMP Notify(LONG code, LONG_PTR param1, LONG_PTR param2) override;
    STDMETHODIMP GetDeviceID(IID* pId) override;

    // IMFClock
    STDMETHODIMP GetCorrelatedTime(DWORD, LONGLONG* pClockTime, MFTIME*) override;
    STDMETHODIMP GetClockCharacteristics(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetContinuityKey(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetState(DWORD, MFCLOCK_STATE*) override { return E_NOTIMPL; }
    STDMETHODIMP GetProperties(MFCLOCK_PROPERTIES*) override { return E_NOTIMPL; }

    // IMFTransform
    STDMETHODIMP GetAttributes(IMFAttributes** ppAttributes) override { return m_pAttributes.CopyTo(ppAttributes); }
    STDMETHODIMP GetOutputAvailableType(DWORD, DWORD index, IMFMediaType** ppType) override;
    STDMETHODIMP SetOutputType(DWORD, IMFMediaType* pType, DWORD flags) override;
    STDMETHODIMP ProcessOutput(DWORD, DWORD, MFT_OUTPUT_DATA_BUFFER* pBuffer, DWORD*) override;
    STDMETHODIMP GetStreamLimits(DWORD*, DWORD*, DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStreamCount(DWORD*, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStreamIDs(DWORD, DWORD*, DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputStreamInfo(DWORD, MFT_INPUT_STREAM_INFO*) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputStreamInfo(DWORD, MFT_OUTPUT_STREAM_INFO*) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputStreamAttributes(DWORD, IMFAttributes**) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputStreamAttributes(DWORD, IMFAttributes**) override { return E_NOTIMPL; }
    STDMETHODIMP DeleteInputStream(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP AddInputStreams(DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputAvailableType(DWORD, DWORD, IMFMediaType**) override { return E_NOTIMPL; }
    STDMETHODIMP SetInputType(DWORD, IMFMediaType*, DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputCurrentType(DWORD, IMFMediaType**) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputCurrentType(DWORD, IMFMediaType**) override { return E_NOTIMPL; }
    STDMETHODIMP GetInputStatus(DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP GetOutputStatus(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP SetOutputBounds(LONGLONG, LONGLONG) override { return E_NOTIMPL; }
    STDMETHODIMP ProcessEvent(DWORD, IMFMediaEvent*) override { return E_NOTIMPL; }
    STDMETHODIMP ProcessMessage(MFT_MESSAGE_TYPE, ULONG_PTR) override { return E_NOTIMPL; }
    STDMETHODIMP ProcessInput(DWORD, IMFSample*, DWORD) override { return E_NOTIMPL; }

private:
    static CComPtr<IMFMediaType> NewType();

    const CComPtr<IMFAttributes> m_pAttributes = NewType();
    std::vector<CComPtr<IMFMediaType>> m_offeredTypes;
    CComPtr<IMFMediaType> m_pOutputType;
    std::deque<int> m_frames;
    std::optional<int> m_currentFrame;
    std::vector<std::pair<long, Event>> m_events;
    std::atomic<HRESULT> m_hrNextOutput = S_OK;
    std::atomic<LONGLONG> m_time = 0;
};
} // namespace Support
