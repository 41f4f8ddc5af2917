#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequenceFileDirectShow.h"

#include "DirectShowFilter/QVMultipleAudioSource/FileDecodingGraph.h"
#include "DirectShowFilter/QVMultipleAudioSource/QVVoidPointerHolder.h"
#include "Foundation/Collections/StringList.h"
#include "Foundation/Metadata/PropertyContainerAccessor.h"
#include "Helper/Graph/GraphMaintenance.h"
#include "Helper/Graph/NewGraph.h"
#include "Outside/Ids/DataService.h"

#include <algorithm>

using FileAccess::CDirEntryWrapper;

namespace
{

constexpr UINT kGraphEventMessage = 0x488;

// The data service knows whole seconds only, but asking it is much cheaper than building a graph.
std::optional<LONGLONG> LengthFromMetaData(CDirEntryWrapper& entry)
{
    CComPtr<IQVDSGetObjectMetaData2> pAccessor;
    CComPtr<IQVCFConstStringList> pKeys;
    CComPtr<IQVDSMetaData> pMetaData;
    CComPtr<IQVCFPropertyContainer> pGeneral;
    if (FAILED(entry.GetObjectMetaDataAccessor(QVDS_ACCESSOR_GETOBJECTMETADATA, &pAccessor)) ||
        FAILED(CreateConstStringList({mdDuration}, &pKeys)) ||
        FAILED(pAccessor->GetObjectMetaData(GetMetaDataExtractFromObjectIfOutdated, pKeys, &pMetaData)) || !pMetaData ||
        FAILED(pMetaData->GetGeneralMetaData(&pGeneral)))
        return std::nullopt;

    const CPropertyContainerAccessor properties(pGeneral);
    const LONGLONG seconds = properties.HasProperty(mdDuration) ? properties.GetLong(mdDuration) : -1;
    return seconds >= 0 ? std::optional(seconds * kDefaultSequenceFormat.sampleRate) : std::nullopt;
}

} // namespace

HRESULT CQVMAAudioSequenceFileDirectShow::CreateFromUri(LPCWSTR uri, IQVMAAudioSampleSequence** ppSequence)
{
    RETURN_IF_FAILED(ReturnValue(ppSequence, nullptr));
    if (IsEmptyString(uri))
        return E_INVALIDARG;

    CComPtr<CDirEntryWrapper> pEntry;
    RETURN_IF_FAILED(CDirEntryWrapper::CreateFromURI(uri, &pEntry));
    return CreateComObjectAs<Self>(ppSequence, pEntry);
}

HRESULT CQVMAAudioSequenceFileDirectShow::CreateFromEntry(IUnknown* pDirectory, LPCWSTR entryId,
                                                          IQVMAAudioSampleSequence** ppSequence)
{
    RETURN_IF_FAILED(ReturnValue(ppSequence, nullptr));
    if (IsEmptyString(entryId))
        return E_INVALIDARG;

    CComPtr<IQVDSDirectory> pDataDirectory;
    CComPtr<CDirEntryWrapper> pEntry;
    RETURN_IF_FAILED(CComPtr(pDirectory).QueryInterface(&pDataDirectory));
    RETURN_IF_FAILED(CDirEntryWrapper::CreateFromEntry(pDataDirectory, entryId, &pEntry));
    return CreateComObjectAs<Self>(ppSequence, pEntry);
}

CQVMAAudioSequenceFileDirectShow::CQVMAAudioSequenceFileDirectShow(CDirEntryWrapper* pEntry)
    : m_pEntry(pEntry), m_length(LengthFromMetaData(*pEntry))
{
}

STDMETHODIMP CQVMAAudioSequenceFileDirectShow::GetFormat(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample)
{
    return kFormat.Report(pSampleRate, pChannels, pBitsPerSample, kFormat);
}

STDMETHODIMP CQVMAAudioSequenceFileDirectShow::Read(LONG frames, IQVCFConstVoidPointerHolder* pBuffer,
                                                    LONG* pFramesRead)
{
    ReturnValue(pFramesRead, 0);
    std::span<BYTE> buffer;
    RETURN_IF_FAILED(GetHeldFrames(pBuffer, frames, kFormat.FrameSize(), buffer));
    if (!pFramesRead)
        return E_POINTER;

    // Prepared before the object lock is taken (see Prepare). A sequence that another thread let go of in between is
    // prepared again: a FIFO that no graph fills would keep the read for ever.
    for (;;)
    {
        RETURN_IF_FAILED(PreProcess());
        const ObjectLock lock(this);
        if (!m_prepared)
            continue;

        int received = 0;
        m_fifo.Read(static_cast<int>(buffer.size()), buffer.data(), &received, INFINITE);
        std::ranges::fill(buffer.subspan(received), BYTE{0});
        *pFramesRead = static_cast<LONG>(received / kFormat.FrameSize());
        m_position += *pFramesRead;
        return S_OK;
    }
}

STDMETHODIMP CQVMAAudioSequenceFileDirectShow::SetPosition(LONGLONG frame)
{
    if (frame < 0)
        return E_INVALIDARG;
    const ObjectLock lock(this);
    if (!m_pGraph)
        return E_POINTER;
    if (frame == m_position)
        return S_OK;

    // A running graph without a clock would deliver from the new position while the FIFO is still flushing.
    HRESULT hr = StopDecoding();
    if (SUCCEEDED(hr))
        hr = SeekStoppedGraph(frame);
    RETURN_IF_FAILED(StartDecoding(frame));
    return hr;
}

// A length that the metadata did not give is measured in the graph. A sequence that nobody has prepared gets a graph for
// the measure alone, which is let go of again within the same hold of the object lock: a graph that another caller
// prepared meanwhile, and may be reading from, is measured and left as it is.
STDMETHODIMP CQVMAAudioSequenceFileDirectShow::GetLength(LONGLONG* pFrames)
{
    RETURN_IF_FAILED(ReturnValue(pFrames, 0));
    for (;;)
    {
        {
            const ObjectLock lock(this);
            if (!m_length && m_prepared)
                RETURN_IF_FAILED(MeasureLength());
            if (m_length)
                return ReturnValue(pFrames, *m_length);
        }
        if (const HRESULT hr = Prepare(Purpose::Measure); FAILED(hr))
        {
            // With what was measured, where the graph's release was what failed.
            const ObjectLock lock(this);
            ReturnValue(pFrames, m_length.value_or(0));
            return hr;
        }
    }
}

STDMETHODIMP CQVMAAudioSequenceFileDirectShow::PreProcess()
{
    return Prepare(Purpose::Play);
}

STDMETHODIMP CQVMAAudioSequenceFileDirectShow::ReleaseProcessing()
{
    const ObjectLock lock(this);
    return std::exchange(m_prepared, false) ? UndoPreProcessing() : S_OK;
}

STDMETHODIMP CQVMAAudioSequenceFileDirectShow::GetInformation(BSTR key, VARIANT* pValue)
{
    RETURN_IF_FAILED(ReturnValue(pValue, VARIANT{}));
    return key ? m_pEntry->GetAccessor(key, pValue) : E_POINTER;
}

// The turn among the first graph buildings comes before the object lock. In a single-threaded apartment its wait serves
// calls, and one that reaches this sequence then finds it as it was: not prepared, and not locked. It is marked
// prepared only once its graph is there, or its building has failed.
HRESULT CQVMAAudioSequenceFileDirectShow::Prepare(Purpose purpose)
{
    {
        const ObjectLock lock(this);
        if (m_prepared)
            return S_OK;
    }
    return DirectShowHelper::BuildFirstGraphsOneAtATime([&](bool& bReachedGraph) {
        const ObjectLock lock(this);
        if (m_prepared)
            return S_OK; // By another thread, or by a call that came in while this one waited for its turn.

        const HRESULT hr = DoPreProcessing(bReachedGraph);
        if (FAILED(hr))
        {
            UndoPreProcessing();
            m_length = 0;
            m_fifo.SetEndOfStream();
        }
        m_prepared = true;
        if (FAILED(hr) || purpose == Purpose::Play)
            return hr;

        const HRESULT measured = m_length ? S_OK : MeasureLength();
        const HRESULT released = ReleaseProcessing();
        return FAILED(measured) ? measured : released;
    });
}

HRESULT CQVMAAudioSequenceFileDirectShow::DoPreProcessing(bool& bReachedGraph)
{
    // Without the window nobody would learn of the end, and a reader would wait for ever.
    m_window.Create();
    QV_RETURN_IF_FALSE(m_window.GetHWND(), E_FAIL);

    CComPtr<IGraphBuilder> pGraph;
    CComPtr<IZoltAudioSampleGrabber> pGrabber;
    RETURN_IF_FAILED(FileDecoding::BuildGraph(*m_pEntry, &m_callback, &pGraph, &pGrabber, bReachedGraph));
    // At once, so that a failure from here on takes the callback back; and before it runs, since a short file may be
    // complete before Run returns.
    SetGraph(pGraph, pGrabber);

    CComPtr<IMediaEventEx> pEvents;
    QV_RETURN_IF_FAILED(pGraph.QueryInterface(&pEvents));
    QV_RETURN_IF_FAILED(pEvents->SetNotifyWindow(reinterpret_cast<OAHWND>(m_window.GetHWND()), kGraphEventMessage, 0));
    return StartDecoding(0);
}

HRESULT CQVMAAudioSequenceFileDirectShow::UndoPreProcessing()
{
    HRESULT hr = S_OK;
    if (const CComPtr<IGraphBuilder> pGraph = m_pGraph)
    {
        hr = StopDecoding();
        // Even where the graph did not stop, or its sink outlives this object, the sink calls in here no more.
        QV_LOG_IF_FAILED(m_pGrabber->RegisterCallback(nullptr, -1));
        SetGraph(nullptr, nullptr);
        if (SUCCEEDED(hr))
            hr = DirectShowHelper::ClearGraph(pGraph);
    }
    m_window.Destroy();
    m_fifo.Reset();
    m_position = 0;
    return hr;
}

HRESULT CQVMAAudioSequenceFileDirectShow::MeasureLength()
{
    m_length = 0;
    CComPtr<IMediaSeeking> pSeeking;
    REFERENCE_TIME duration = 0;
    QV_RETURN_IF_FAILED(m_pGraph.QueryInterface(&pSeeking));
    QV_RETURN_IF_FAILED(pSeeking->GetDuration(&duration));
    m_length = kFormat.FramesIn(duration);
    return S_OK;
}

HRESULT CQVMAAudioSequenceFileDirectShow::SeekStoppedGraph(LONGLONG frame)
{
    CComPtr<IMediaSeeking> pSeeking;
    QV_RETURN_IF_FAILED(m_pGraph.QueryInterface(&pSeeking));
    REFERENCE_TIME time = kFormat.TimeOf(frame);
    REFERENCE_TIME stop = 0;
    return QV_LOG_IF_FAILED(
        pSeeking->SetPositions(&time, AM_SEEKING_AbsolutePositioning, &stop, AM_SEEKING_NoPositioning));
}

HRESULT CQVMAAudioSequenceFileDirectShow::StartDecoding(LONGLONG position)
{
    {
        const std::scoped_lock lock(m_graphLock);
        DrainEvents();
        m_fifo.Reset();
    }
    m_position = position;

    ScopeExit endStream([this] { m_fifo.SetEndOfStream(); });
    CComPtr<IMediaControl> pControl;
    QV_RETURN_IF_FAILED(m_pGraph.QueryInterface(&pControl));
    QV_RETURN_IF_FAILED(pControl->Run());
    endStream.Dismiss();
    return S_OK;
}

HRESULT CQVMAAudioSequenceFileDirectShow::StopDecoding()
{
    m_fifo.BeginFlush(); // Stop waits for the decoding thread, which may be waiting for room.
    CComPtr<IMediaControl> pControl;
    QV_RETURN_IF_FAILED(m_pGraph.QueryInterface(&pControl));
    return QV_LOG_IF_FAILED(pControl->Stop());
}

void CQVMAAudioSequenceFileDirectShow::SetGraph(CComPtr<IGraphBuilder> pGraph,
                                                CComPtr<IZoltAudioSampleGrabber> pGrabber)
{
    const std::scoped_lock lock(m_graphLock);
    std::swap(m_pGraph, pGraph);
    std::swap(m_pGrabber, pGrabber);
}

// On the graph's streaming thread, which waits here while the FIFO is full.
HRESULT CQVMAAudioSequenceFileDirectShow::OnSamples(const WAVEFORMATEX* pFormat, ULONG frames, const BYTE* pData)
{
    if (!pFormat || !kFormat.Describes(*pFormat))
        return E_INVALIDARG;
    m_fifo.Write(static_cast<int>(frames * kFormat.FrameSize()), pData, nullptr, INFINITE);
    return S_OK;
}

LRESULT CQVMAAudioSequenceFileDirectShow::WindowProc(HWND hWnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != kGraphEventMessage)
        return DefWindowProcW(hWnd, message, wParam, lParam);

    const std::scoped_lock lock(m_graphLock);
    if (DrainEvents())
        m_fifo.SetEndOfStream();
    return 0;
}

// Needs the graph lock. True when an event said that no more samples will come.
bool CQVMAAudioSequenceFileDirectShow::DrainEvents()
{
    const CComQIPtr<IMediaEvent> pEvents(m_pGraph);
    bool ended = false;
    long code = 0;
    LONG_PTR first = 0;
    LONG_PTR second = 0;
    while (pEvents && SUCCEEDED(pEvents->GetEvent(&code, &first, &second, 0)))
    {
        if (code == EC_ERRORABORT)
            QV_LOG_ERROR(L"Decoding was aborted with 0x%08X", static_cast<HRESULT>(first));
        ended |= code == EC_COMPLETE || code == EC_ERRORABORT || code == EC_USERABORT;
        pEvents->FreeEventParams(code, first, second);
    }
    return ended;
}
