/*
 * Passes PCM samples on as file bytes and writes the header around them through the downstream
 * pin's IStream. The first sample of a run triggers the first header, which fixes the layout, the
 * header length and the byte rate. Each sample is then stamped behind the header and the bytes
 * counted so far. When streaming stops, the same layout yields the final header with the counted
 * size, unless an announced duration still stands.
 */
#include "DirectShowFilter/Packagers/PcmFilePackager.h"

#include "Platform/Filters/Samples.h"

namespace
{

constexpr DWORD kSeekingCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                       AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetCurrentPos |
                                       AM_SEEKING_CanGetStopPos | AM_SEEKING_CanGetDuration;

HRESULT Rewind(IStream* pStream)
{
    return pStream->Seek({}, STREAM_SEEK_SET, nullptr);
}

HRESULT WriteHeader(IStream* pStream, std::span<const BYTE> header)
{
    return pStream->Write(header.data(), static_cast<ULONG>(header.size()), nullptr);
}

} // namespace

HRESULT CPcmFileOutputPin::CompleteConnect(IPin* pPeer)
{
    CComPtr<IStream> pStream;
    // A peer without IStream is refused before the base class completes the connection, as the
    // header could not be written.
    RETURN_IF_FAILED(pPeer->QueryInterface(IID_PPV_ARGS(&pStream)));
    return CByteStreamOutputPin::CompleteConnect(pPeer);
}

HRESULT CPcmFileOutputPin::GetUpstreamSeeking(IMediaSeeking** ppSeeking)
{
    const bool found = IsConnected() && SUCCEEDED(m_packager.Input().GetConnected().QueryInterface(ppSeeking));
    return found ? S_OK : E_POINTER;
}

CPcmFilePackager::CPcmFilePackager(const CLSID& classId) : WithInterfaces(classId, MEDIASUBTYPE_WAVE) {}

HRESULT CPcmFilePackager::CheckInputType(const CMediaType* pInput)
{
    return pInput->formattype == FORMAT_WaveFormatEx && pInput->Format().size() >= kShortestWaveFormat ? S_OK : S_FALSE;
}

HRESULT CPcmFilePackager::Receive(IMediaSample* pSample)
{
    // A sample that was not delivered does not count.
    const LONGLONG dataBytes = m_dataBytes;
    // Transform counts the bytes before the sample is delivered, so a failed delivery has to
    // restore the count.
    const HRESULT hr = CTransformFilter::Receive(pSample);
    if (FAILED(hr))
        m_dataBytes = dataBytes;
    return hr;
}

HRESULT CPcmFilePackager::StartStreaming()
{
    m_layout.reset();
    m_dataBytes = 0;
    return S_OK;
}

HRESULT CPcmFilePackager::Transform(IMediaSample* pInput, IMediaSample* pOutput)
{
    QV_RETURN_IF_FAILED(Copy(pInput, pOutput));
    if (!m_layout)
        QV_RETURN_IF_FAILED(WriteFirstHeader());

    // Needs the header length, so the first header comes before this. After a 44-byte header and
    // 4096 counted bytes, the next sample starts at 4140.
    m_dataBytes += StampWithOffsets(pOutput, m_headerLength + m_dataBytes);
    return S_OK;
}

HRESULT CPcmFilePackager::WriteFirstHeader()
{
    FileLayout layout{Input().CurrentMediaType(), m_announcedDuration};
    const std::vector<BYTE> header = MakeHeader(layout, std::nullopt);
    const CComQIPtr<IStream> pStream(Output().GetConnected());
    QV_RETURN_IF_FALSE(pStream && !header.empty(), E_FAIL);

    // This header will be rewritten at the start, so that is where it belongs. Not every stream can seek.
    if (layout.announcedDuration == 0)
        Rewind(pStream);
    QV_RETURN_IF_FAILED(WriteHeader(pStream, header));

    m_headerLength = std::ssize(header);
    m_bytesPerSecond = ReadWaveFields(layout.type.Format()).bytesPerSecond;
    m_layout = std::move(layout);
    return S_OK;
}

HRESULT CPcmFilePackager::StopStreaming()
{
    // A header is final only if it was made for a duration that has not been withdrawn since. One
    // announced after the first header does not prevent the rewriting.
    if (!m_layout || (m_layout->announcedDuration > 0 && m_announcedDuration > 0))
        return S_OK;

    CComPtr<IStream> pStream;
    QV_RETURN_IF_FAILED(Output().GetConnected().QueryInterface(&pStream));
    if (FAILED(Rewind(pStream)))
        return S_OK; // A sequential output keeps its first header.
    // Using the stored layout keeps the length unchanged, so the header does not run into the
    // sound data.
    return WriteHeader(pStream, MakeHeader(*m_layout, m_dataBytes));
}

STDMETHODIMP CPcmFilePackager::GetCapabilities(DWORD* pCapabilities)
{
    return ReturnValue(pCapabilities, kSeekingCapabilities);
}

STDMETHODIMP CPcmFilePackager::CheckCapabilities(DWORD* pCapabilities)
{
    QV_RETURN_IF_NULL(pCapabilities);
    *pCapabilities &= kSeekingCapabilities;
    return S_OK;
}

STDMETHODIMP CPcmFilePackager::IsFormatSupported(const GUID* pFormat)
{
    QV_RETURN_IF_NULL(pFormat);
    return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
}

STDMETHODIMP CPcmFilePackager::GetCurrentPosition(LONGLONG* pCurrent)
{
    // One read serves both the test and the division. The rate is 0 until a first header is
    // written; later, 88200 bytes at 176400 per second give 5,000,000 units.
    const DWORD bytesPerSecond = m_bytesPerSecond;
    return ReturnValue(pCurrent, bytesPerSecond ? m_dataBytes * kUnitsPerSecond / bytesPerSecond : 0);
}

STDMETHODIMP CPcmFilePackager::SetPositions(LONGLONG* pCurrent, DWORD, LONGLONG* pStop, DWORD)
{
    if (pCurrent && pStop)
        m_seekingDuration = *pStop - *pCurrent;
    return S_OK;
}
