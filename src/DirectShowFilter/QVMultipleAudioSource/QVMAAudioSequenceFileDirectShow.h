// The sequence of one media file. While it is prepared, a private graph decodes the file into a FIFO of one second,
// from which the sequence is read.
#pragma once

#include "DirectShowFilter/Common/QVFifoRingBuffer.h"
#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"
#include "DirectShowFilter/QVMultipleAudioSource/ZoltAudioSampleGrabberCallbackAdapter.h"
#include "Foundation/FileAccess/DirEntryWrapper.h"
#include "Foundation/Threads/HelperWindowWithThread.h"
#include "RuntimeLogger/Log.h"

class CQVMAAudioSequenceFileDirectShow : public CComObjectRootEx<CComMultiThreadModel>,
                                         public IQVMAAudioSampleSequence,
                                         public IQVMAAudioSequenceProcessing,
                                         public IQVMAAudioSequenceInformation
{
public:
    BEGIN_COM_MAP(CQVMAAudioSequenceFileDirectShow)
        COM_INTERFACE_ENTRY(IQVMAAudioSampleSequence)
        COM_INTERFACE_ENTRY(IQVMAAudioSequenceProcessing)
        COM_INTERFACE_ENTRY(IQVMAAudioSequenceInformation)
    END_COM_MAP()

    // Neither needs the file to be playable: that shows when it is prepared.
    static HRESULT CreateFromUri(LPCWSTR uri, IQVMAAudioSampleSequence** ppSequence);
    static HRESULT CreateFromEntry(IUnknown* pDirectory, LPCWSTR entryId, IQVMAAudioSampleSequence** ppSequence);

    explicit CQVMAAudioSequenceFileDirectShow(FileAccess::CDirEntryWrapper* pEntry);
    void FinalRelease() { ReleaseProcessing(); }

    // IQVMAAudioSampleSequence
    STDMETHODIMP GetFormat(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample) override;
    STDMETHODIMP Read(LONG frames, IQVCFConstVoidPointerHolder* pBuffer, LONG* pFramesRead) override;
    STDMETHODIMP SetPosition(LONGLONG frame) override;
    STDMETHODIMP GetPosition(LONGLONG* pFrame) override { return ReturnValue(pFrame, m_position.load()); }
    STDMETHODIMP GetLength(LONGLONG* pFrames) override;
    STDMETHODIMP IsAtEnd(VARIANT_BOOL* pAtEnd) override { return ReturnValue(pAtEnd, ToVariantBool(m_fifo.IsAtEnd())); }

    // IQVMAAudioSequenceProcessing. After a failed preparation the sequence reads as an empty one.
    STDMETHODIMP PreProcess() override;
    STDMETHODIMP ReleaseProcessing() override;

    // IQVMAAudioSequenceInformation
    STDMETHODIMP GetInformation(BSTR key, VARIANT* pValue) override;

private:
    using Self = CQVMAAudioSequenceFileDirectShow;

    static constexpr auto kLogCategory = LogCategory::Helper;
    static constexpr SequenceFormat kFormat = kDefaultSequenceFormat;

    // What a graph is built for: to be read from, or for the measure of the length alone, after which it is let go of
    // again.
    enum class Purpose
    {
        Play,
        Measure,
    };

    // Takes the object lock only in its turn among the first graph buildings.
    HRESULT Prepare(Purpose purpose);

    // These need the object lock.
    HRESULT DoPreProcessing(bool& bReachedGraph);
    HRESULT UndoPreProcessing();
    HRESULT MeasureLength(); // Of a prepared sequence.
    HRESULT SeekStoppedGraph(LONGLONG frame);
    HRESULT StartDecoding(LONGLONG position);
    HRESULT StopDecoding();
    void SetGraph(CComPtr<IGraphBuilder> pGraph, CComPtr<IZoltAudioSampleGrabber> pGrabber);

    HRESULT OnSamples(const WAVEFORMATEX* pFormat, ULONG frames, const BYTE* pData);
    LRESULT WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam);
    bool DrainEvents();

    const CComPtr<FileAccess::CDirEntryWrapper> m_pEntry;

    // Guarded by the object lock, which the graph's threads and the window's never take.
    bool m_prepared = false;
    std::optional<LONGLONG> m_length;
    std::atomic<LONGLONG> m_position = 0;

    // The graph changes under both locks. Its events are taken and acted on under this one, so that the end of one run
    // never lands in the FIFO of the next.
    std::mutex m_graphLock;
    CComPtr<IGraphBuilder> m_pGraph;
    CComPtr<IZoltAudioSampleGrabber> m_pGrabber; // The graph's sink, which holds m_callback while the graph is here.

    CQVFifoRingBuffer<unsigned char> m_fifo{static_cast<size_t>(kFormat.sampleRate * kFormat.FrameSize())};
    CZoltAudioSampleGrabberCallbackAdapter<Self> m_callback{this, &Self::OnSamples};
    // Only the graph's events come to it. Message-only, so that its thread opens and closes no display of its own: on
    // Wine an X display that closes as another thread's opens can leave that thread holding an X lock for ever.
    CHelperWindowAdapter<Self, CHelperWindowWithThread> m_window{L"Audio Sequence DS Helper Window", this,
                                                                 &Self::WindowProc, true};
};
