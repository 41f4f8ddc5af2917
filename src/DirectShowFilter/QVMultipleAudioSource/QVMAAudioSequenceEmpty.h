// A sequence of silence, of a given length. Callers take turns: it has no lock.
#pragma once

#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"

// Gives out silence as a counted source: a fixed length and a current frame are its whole state.
// It opens no file or stream, so there is nothing to prepare or release, and reading or seeking
// needs no PreProcess first. The live list of sequences makes one its current entry when it has
// run out.
class CQVMAAudioSequenceEmpty : public CComObjectRootEx<CComMultiThreadModel>,
                                public IQVMAAudioSampleSequence,
                                public IQVMAAudioSequenceProcessing
{
public:
    BEGIN_COM_MAP(CQVMAAudioSequenceEmpty)
        COM_INTERFACE_ENTRY(IQVMAAudioSampleSequence)
        COM_INTERFACE_ENTRY(IQVMAAudioSequenceProcessing)
    END_COM_MAP()

    static HRESULT Create(LONGLONG length, IQVMAAudioSampleSequence** ppSequence);

    explicit CQVMAAudioSequenceEmpty(LONGLONG length) : m_length(length) {}

    // IQVMAAudioSampleSequence
    STDMETHODIMP GetFormat(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample) override;
    STDMETHODIMP Read(LONG frames, IQVCFConstVoidPointerHolder* pBuffer, LONG* pFramesRead) override;
    STDMETHODIMP SetPosition(LONGLONG frame) override;
    STDMETHODIMP GetPosition(LONGLONG* pFrame) override { return ReturnValue(pFrame, m_position); }
    STDMETHODIMP GetLength(LONGLONG* pFrames) override { return ReturnValue(pFrames, m_length); }
    STDMETHODIMP IsAtEnd(VARIANT_BOOL* pAtEnd) override;

    // IQVMAAudioSequenceProcessing. Silence needs no preparing.
    STDMETHODIMP PreProcess() override { return S_OK; }
    STDMETHODIMP ReleaseProcessing() override { return S_OK; }

private:
    // In frames, like m_position, and fixed for the object's life.
    const LONGLONG m_length;
    LONGLONG m_position = 0;
};
