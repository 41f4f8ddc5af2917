// A sequence over a stream of raw 16-bit PCM of either byte order. Its position is the stream's seek pointer. Callers
// take turns: it has no lock.
#pragma once

#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"

class CQVMAAudioSequencePCM : public CComObjectRootEx<CComMultiThreadModel>, public IQVMAAudioSampleSequence
{
public:
    BEGIN_COM_MAP(CQVMAAudioSequencePCM)
        COM_INTERFACE_ENTRY(IQVMAAudioSampleSequence)
    END_COM_MAP()

    static HRESULT Create(IStream* pStream, const SequenceFormat& format, QVMAPCMByteOrder byteOrder,
                          IQVMAAudioSampleSequence** ppSequence);

    CQVMAAudioSequencePCM(IStream* pStream, const SequenceFormat& format, bool swapBytes);

    STDMETHODIMP GetFormat(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample) override;
    STDMETHODIMP Read(LONG frames, IQVCFConstVoidPointerHolder* pBuffer, LONG* pFramesRead) override;
    STDMETHODIMP SetPosition(LONGLONG frame) override;
    STDMETHODIMP GetPosition(LONGLONG* pFrame) override;
    STDMETHODIMP GetLength(LONGLONG* pFrames) override;
    STDMETHODIMP IsAtEnd(VARIANT_BOOL* pAtEnd) override;

private:
    HRESULT ReadWholeFrames(std::span<BYTE> buffer, size_t& received);

    const CComPtr<IStream> m_pStream;
    const SequenceFormat m_format;
    const LONGLONG m_frameSize; // Two bytes a sample, whatever the format reports.
    const bool m_swapBytes;
};
