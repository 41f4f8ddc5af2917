// The file writer's pin. Bytes arrive as samples or through its IStream, and take the same way from there.
#pragma once

#include "DirectShowFilter/Common/DataFlowGate.h"
#include "DirectShowFilter/Common/PositionReportingForwarder.h"
#include "DirectShowFilter/Common/QVFifoRingBuffer.h"
#include "Platform/Filters/PosPassThru.h"
#include "Platform/Filters/RenderedInputPin.h"
#include "RuntimeLogger/Log.h"

// Knows one time format only, and never asks upstream for another.
class CCustomRendererPosPassThru : public CRendererPosPassThru
{
public:
    using CRendererPosPassThru::CRendererPosPassThru;

    STDMETHODIMP ConvertTimeFormat(LONGLONG* pTarget, const GUID* pTargetFormat, LONGLONG source,
                                   const GUID* pSourceFormat) override;
};

class CCustomVoduRidurudFileWriterInput : public WithInterfaces<PositionReportingForwarder<CRenderedInputPin>, IStream>
{
public:
    using Fifo = CQVFifoRingBuffer<unsigned char>;

    CCustomVoduRidurudFileWriterInput(CBaseFilter& filter, unsigned int fifoCapacity);

    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override;
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
    HRESULT Active() override;
    HRESULT Inactive() override;
    HRESULT Run(REFERENCE_TIME start) override;

    STDMETHODIMP EndOfStream() override;
    STDMETHODIMP BeginFlush() override;
    STDMETHODIMP EndFlush() override;
    STDMETHODIMP Receive(IMediaSample* pSample) override;

    // IMediaSeeking
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;

    // IStream. All but Write need an output stream.
    STDMETHODIMP Write(const void* pData, ULONG size, ULONG* pWritten) override;
    STDMETHODIMP Read(void* pData, ULONG size, ULONG* pRead) override
    {
        return ToStream(&IStream::Read, pData, size, pRead);
    }
    STDMETHODIMP Seek(LARGE_INTEGER move, DWORD origin, ULARGE_INTEGER* pPosition) override
    {
        return ToStream(&IStream::Seek, move, origin, pPosition);
    }
    STDMETHODIMP SetSize(ULARGE_INTEGER size) override { return ToStream(&IStream::SetSize, size); }
    STDMETHODIMP CopyTo(IStream* pTarget, ULARGE_INTEGER size, ULARGE_INTEGER* pRead, ULARGE_INTEGER* pWritten) override
    {
        return ToStream(&IStream::CopyTo, pTarget, size, pRead, pWritten);
    }
    STDMETHODIMP Commit(DWORD flags) override { return ToStream(&IStream::Commit, flags); }
    STDMETHODIMP Revert() override { return ToStream(&IStream::Revert); }
    STDMETHODIMP LockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override
    {
        return ToStream(&IStream::LockRegion, offset, size, type);
    }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER offset, ULARGE_INTEGER size, DWORD type) override
    {
        return ToStream(&IStream::UnlockRegion, offset, size, type);
    }
    STDMETHODIMP Stat(STATSTG* pStatus, DWORD flags) override { return ToStream(&IStream::Stat, pStatus, flags); }
    STDMETHODIMP Clone(IStream** ppClone) override { return ToStream(&IStream::Clone, ppClone); }

    void SetOutputStream(CComPtr<IStream> pStream);

    // Frees a waiting writer, and drops what arrives until the next run.
    void BeginFifoFlush();

    Fifo& GetFifo() { return m_fifo; }
    CDataFlowGate& Gate() { return m_gate; }
    CCustomRendererPosPassThru& Position() { return m_position; }

protected:
    HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override;

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    template <class Method, class... Arguments>
    HRESULT ToStream(Method method, Arguments... arguments)
    {
        const CComPtr<IStream> pStream = OutputStream();
        return pStream ? (pStream.Get()->*method)(arguments...) : E_NOTIMPL;
    }

    CComPtr<IStream> OutputStream();
    HRESULT WriteData(const void* pData, ULONG size, ULONG* pWritten);
    HRESULT WriteToFifo(const void* pData, ULONG size, ULONG* pWritten);
    void ReportFailure(HRESULT hr);
    void AllowWaiting(bool allow);

    Fifo m_fifo;
    CDataFlowGate m_gate;
    CEvent m_mustNotWait{CEvent::ManualReset, true}; // Set while stopped or flushing.
    CCustomRendererPosPassThru m_position;
    std::atomic<bool> m_errorReported = false;

    std::mutex m_streamLock; // Guards the pointer, not the calls.
    CComPtr<IStream> m_pOutputStream;
};
