/*
 * Serves a stream of raw samples as whole frames. Create checks the format once, and the
 * constructor derives from it the frame size by which byte offsets and frames are converted. Read
 * fills the caller's buffer through ReadWholeFrames, pads it with silence and swaps the bytes of
 * big-endian data. No position is kept here: reading, seeking and asking for the position all use
 * the stream's own pointer, so whoever else moves that moves the sequence.
 */
#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequencePCM.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVVoidPointerHolder.h"

#include <algorithm>
#include <climits>

HRESULT CQVMAAudioSequencePCM::Create(IStream* pStream, const SequenceFormat& format, QVMAPCMByteOrder byteOrder,
                                      IQVMAAudioSampleSequence** ppSequence)
{
    ReturnValue(ppSequence, nullptr);
    // At least one channel makes a frame at least 2 bytes, so no division by the frame size is by
    // zero.
    if (format.sampleRate < 1 || format.channels < 1 || format.bitsPerSample < 1)
        return E_INVALIDARG;
    if (!pStream || !ppSequence)
        return E_POINTER;
    if (byteOrder != QVMAPCMLittleEndian && byteOrder != QVMAPCMBigEndian)
        return E_INVALIDARG;
    return CreateComObjectAs<CQVMAAudioSequencePCM>(ppSequence, pStream, format, byteOrder == QVMAPCMBigEndian);
}

CQVMAAudioSequencePCM::CQVMAAudioSequencePCM(IStream* pStream, const SequenceFormat& format, bool swapBytes)
    : m_pStream(pStream), m_format(format), m_frameSize(2LL * format.channels), m_swapBytes(swapBytes)
{
}

STDMETHODIMP CQVMAAudioSequencePCM::GetFormat(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample)
{
    return m_format.Report(pSampleRate, pChannels, pBitsPerSample, kDefaultSequenceFormat);
}

STDMETHODIMP CQVMAAudioSequencePCM::Read(LONG frames, IQVCFConstVoidPointerHolder* pBuffer, LONG* pFramesRead)
{
    RETURN_IF_FAILED(ReturnValue(pFramesRead, 0));
    std::span<BYTE> buffer;
    RETURN_IF_FAILED(GetHeldFrames(pBuffer, frames, m_frameSize, buffer));

    size_t received = 0;
    HRESULT hr = ReadWholeFrames(buffer, received);
    std::ranges::fill(buffer.subspan(received), BYTE{0});
    if (received > 0 && received < buffer.size())
        hr = S_OK; // A failure shows with the next read.
    RETURN_IF_FAILED(hr);

    for (size_t i = 0; m_swapBytes && i + 1 < received; i += 2)
        std::swap(buffer[i], buffer[i + 1]);
    *pFramesRead = static_cast<LONG>(received / m_frameSize);
    // Only a request for something that got nothing gives S_FALSE; a request for no frames does
    // not.
    return received == 0 && !buffer.empty() ? S_FALSE : hr;
}

// A stream may give less than it is asked for. Stopping inside a frame would shift every later sample.
HRESULT CQVMAAudioSequencePCM::ReadWholeFrames(std::span<BYTE> buffer, size_t& received)
{
    for (;;)
    {
        const std::span<BYTE> rest = buffer.subspan(received);
        ULONG count = 0;
        const HRESULT hr = m_pStream->Read(rest.data(), static_cast<ULONG>(rest.size()), &count);
        received += std::min<size_t>(count, rest.size());
        // Reads on only while inside a frame. With 4-byte frames, 10 bytes leave 2 over, so it
        // reads again; 6 more make 16, and it returns with 4 frames even if more were asked for.
        if (FAILED(hr) || count == 0 || received % m_frameSize == 0)
            return hr;
    }
}

STDMETHODIMP CQVMAAudioSequencePCM::SetPosition(LONGLONG frame)
{
    // Keeps the product below from overflowing.
    if (frame < 0 || frame > LLONG_MAX / m_frameSize)
        return E_INVALIDARG;
    return m_pStream->Seek({.QuadPart = frame * m_frameSize}, STREAM_SEEK_SET, nullptr);
}

STDMETHODIMP CQVMAAudioSequencePCM::GetPosition(LONGLONG* pFrame)
{
    RETURN_IF_FAILED(ReturnValue(pFrame, -1));
    ULARGE_INTEGER offset{};
    RETURN_IF_FAILED(m_pStream->Seek({}, STREAM_SEEK_CUR, &offset));
    return ReturnValue(pFrame, offset.QuadPart / m_frameSize);
}

STDMETHODIMP CQVMAAudioSequencePCM::GetLength(LONGLONG* pFrames)
{
    RETURN_IF_FAILED(ReturnValue(pFrames, 0));
    STATSTG status{};
    RETURN_IF_FAILED(m_pStream->Stat(&status, STATFLAG_NONAME));
    // A part frame at the end does not count: 1003 bytes in 4-byte frames give 250.
    return ReturnValue(pFrames, status.cbSize.QuadPart / m_frameSize);
}

STDMETHODIMP CQVMAAudioSequencePCM::IsAtEnd(VARIANT_BOOL* pAtEnd)
{
    // Stays true if a call below fails.
    RETURN_IF_FAILED(ReturnValue(pAtEnd, VARIANT_TRUE));
    LONGLONG length = 0;
    LONGLONG position = 0;
    RETURN_IF_FAILED(GetLength(&length));
    RETURN_IF_FAILED(GetPosition(&position));
    return ReturnValue(pAtEnd, ToVariantBool(position >= length));
}
