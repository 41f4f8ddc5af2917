// What the WAV and AIFF packagers share. Samples pass unchanged; the header goes through the downstream pin's IStream
// before the first of them, and again with the true sizes at the end unless a duration was announced.
#pragma once

#include "DirectShowFilter/Common/PositionReportingForwarder.h"
#include "DirectShowFilter/Packagers/ByteStreamPackager.h"
#include "DirectShowFilter/Packagers/FileHeaders.h"

#include <optional>

class CPcmFilePackager : public WithInterfaces<CByteStreamPackager, IMediaSeeking>
{
public:
    HRESULT CheckInputType(const CMediaType* pInput) override;
    HRESULT Receive(IMediaSample* pSample) override;

    // IMediaSeeking: it tells the progress of the writing, and moves nothing.
    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP CheckCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override;
    STDMETHODIMP IsUsingTimeFormat(const GUID* pFormat) override { return IsFormatSupported(pFormat); }
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override { return ReturnValue(pDuration, m_seekingDuration.load()); }
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override { return GetDuration(pStop); }
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override;
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags) override;
    STDMETHODIMP QueryPreferredFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPositions(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP SetRate(double) override { return E_NOTIMPL; }
    STDMETHODIMP GetRate(double*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPreroll(LONGLONG*) override { return E_NOTIMPL; }

protected:
    // What the first header of a run was made from.
    struct FileLayout
    {
        CMediaType type;
        LONGLONG announcedDuration; // 0 for none.
    };

    // The concrete packager creates the pins.
    explicit CPcmFilePackager(const CLSID& classId);

    // In the unit that MakeHeader expects; 0 or less withdraws it. It takes effect with the next header.
    void StoreDuration(LONGLONG duration) { m_announcedDuration = std::max<LONGLONG>(duration, 0); }

    // The first header, or with a data size the final one, which has the same length. Empty when the format cannot be
    // described.
    virtual std::vector<BYTE> MakeHeader(const FileLayout& layout, std::optional<ULONGLONG> dataSize) const = 0;

    HRESULT StartStreaming() override;
    HRESULT StopStreaming() override;
    HRESULT Transform(IMediaSample* pInput, IMediaSample* pOutput) override;

private:
    HRESULT WriteFirstHeader();

    std::atomic<LONGLONG> m_announcedDuration = 0;
    std::atomic<LONGLONG> m_seekingDuration = 0;

    // Written under the receive lock; the atomic ones are read by the host.
    std::optional<FileLayout> m_layout; // Empty until the first header of a run is written.
    LONGLONG m_headerLength = 0;
    std::atomic<LONGLONG> m_dataBytes = 0;
    std::atomic<DWORD> m_bytesPerSecond = 0;
};

// Seeks upstream, but reports the packager's position. It connects only to a pin that takes the headers as a stream.
class CPcmFileOutputPin : public PositionReportingForwarder<CByteStreamOutputPin>
{
public:
    explicit CPcmFileOutputPin(CPcmFilePackager& packager) : PositionReportingForwarder(packager), m_packager(packager)
    {
    }

    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override { return m_packager.GetCurrentPosition(pCurrent); }

protected:
    HRESULT CompleteConnect(IPin* pPeer) override;
    HRESULT GetUpstreamSeeking(IMediaSeeking** ppSeeking) override;

private:
    CPcmFilePackager& m_packager;
};
