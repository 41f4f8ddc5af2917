#include "Filters/SystemSplitter.h"

#include "ContentDetection/Pes.h"
#include "Filters/ElementaryStreams.h"
#include "Filters/RegisteredFilters.h"
#include "Filters/SplitterOutputPin.h"
#include "Filters/WatchedConnection.h"
#include "Helper/Sources/SplitterChoice.h"
#include "Helper/Sources/SystemParsers.h"
#include "Outside/SourceFilterClasses.h"
#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/Samples.h"
#include "RuntimeLogger/Log.h"

#include <initializer_list>

namespace
{
constexpr wchar_t kHiddenName[] = L"Splitter";
constexpr REFERENCE_TIME kPesClockRate = 90'000;

// The maker's splitters of one family of containers, with the kinds of file that each takes. The ES parser and the
// MP4 splitter take whatever a system's splitter reads.
struct ContainerSplitter
{
    const CLSID* pClsid;
    std::initializer_list<FileKind> kinds;
};
const ContainerSplitter kContainerSplitters[] = {
    {&CLSID_KyMpeg2Splitter, {FileKind::MpegStream, FileKind::MpegPackets, FileKind::MpegAudio}},
    {&CLSID_KyOggSplitter, {FileKind::Ogg}},
    {&CLSID_KyFlvSplitter, {FileKind::Flash}},
    {&CLSID_KyMkvSplitter, {FileKind::Matroska}},
};

bool TakesKind(REFCLSID classId, FileKind kind)
{
    const auto splitter = std::ranges::find_if(
        kContainerSplitters, [&](const ContainerSplitter& container) { return *container.pClsid == classId; });
    return splitter == std::end(kContainerSplitters) ||
           std::ranges::find(splitter->kinds, kind) != splitter->kinds.end();
}
} // namespace

class CSystemSplitter::CInputPin : public CBasePin
{
public:
    explicit CInputPin(CSystemSplitter& splitter) : CBasePin(splitter, L"Input", PINDIR_INPUT), m_splitter(splitter) {}

    HRESULT CheckMediaType(const CMediaType* pType) override
    {
        return pType->majortype == MEDIATYPE_Stream ? S_OK : S_FALSE;
    }

protected:
    HRESULT CompleteConnect(IPin* pPeer) override { return m_splitter.Open(pPeer, CurrentMediaType()); }

    HRESULT BreakConnect() override
    {
        m_splitter.Close();
        return S_OK;
    }

private:
    CSystemSplitter& m_splitter;
};

CSystemSplitter::CSystemSplitter(const CLSID& classId) : WithInterfaces(classId), m_classId(classId)
{
    AddPin<CInputPin>(*this);
}

template <class Action>
HRESULT CSystemSplitter::ForEachSplitter(Action action) const
{
    HRESULT hr = S_OK;
    for (const CComPtr<IBaseFilter>& pSplitter : m_splitters)
    {
        if (const HRESULT result = action(pSplitter.Get()); FAILED(result) && SUCCEEDED(hr))
            hr = result;
    }
    return hr;
}

STDMETHODIMP CSystemSplitter::Stop()
{
    const std::scoped_lock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Stop());
    ++m_stateChanges;
    return ForEachSplitter([](IBaseFilter* pSplitter) { return pSplitter->Stop(); });
}

STDMETHODIMP CSystemSplitter::Pause()
{
    const std::scoped_lock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Pause());
    ++m_stateChanges;
    return ForEachSplitter([](IBaseFilter* pSplitter) { return pSplitter->Pause(); });
}

STDMETHODIMP CSystemSplitter::Run(REFERENCE_TIME start)
{
    const std::scoped_lock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Run(start));
    ++m_stateChanges;
    m_runStart = start;
    return ForEachSplitter([&](IBaseFilter* pSplitter) { return pSplitter->Run(start); });
}

STDMETHODIMP CSystemSplitter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR name)
{
    RETURN_IF_FAILED(CBaseFilter::JoinFilterGraph(pGraph, name));
    const std::scoped_lock lock(FilterLock());
    return ForEachSplitter([&](IBaseFilter* pSplitter) { return pSplitter->JoinFilterGraph(pGraph, kHiddenName); });
}

HRESULT CSystemSplitter::ChangeAllStreams(CSplitterOutputPin& asking, const SeekingChange& change)
{
    const std::scoped_lock lock(FilterLock());
    for (CSplitterOutputPin* pOutput : m_outputs)
    {
        if (const auto pSeeking = pOutput->StreamSeeking(); pSeeking && pOutput != &asking)
            change(pSeeking);
    }
    const auto pSeeking = asking.StreamSeeking();
    return pSeeking ? change(pSeeking) : E_NOTIMPL;
}

// A second flush and restart straight after the first is not only wasted: under Wine 8, GStreamer's parser of MPEG-2
// video, stopped and sent back again as it begins at the new place, now and then finishes a frame of no bytes and
// shows no more pictures.
HRESULT CSystemSplitter::Reposition(CSplitterOutputPin& asking, const SeekTarget& target, const SeekingChange& change,
                                    const SeekingChange& answer)
{
    const std::scoped_lock lock(FilterLock());
    if (IsStopped() || m_splitters.empty())
        return ChangeAllStreams(asking, change);
    if (m_lastReposition && m_lastReposition->target == target && m_lastReposition->stateChange == m_stateChanges &&
        std::ranges::find(m_lastReposition->asking, &asking) == m_lastReposition->asking.end())
    {
        m_lastReposition->asking.push_back(&asking);
        const auto pSeeking = asking.StreamSeeking();
        return pSeeking ? answer(pSeeking) : E_NOTIMPL;
    }
    m_lastReposition.reset();

    TellDownstream(&IPin::BeginFlush);
    QV_LOG_IF_FAILED(ForEachSplitter([](IBaseFilter* pSplitter) { return pSplitter->Stop(); }));
    const HRESULT hr = ChangeAllStreams(asking, change);
    TellDownstream(&IPin::EndFlush);

    QV_RETURN_IF_FAILED(ForEachSplitter([&](IBaseFilter* pSplitter) {
        return State() == State_Running ? pSplitter->Run(m_runStart) : pSplitter->Pause();
    }));
    if (SUCCEEDED(hr))
        m_lastReposition = Reposited{target, m_stateChanges, {&asking}};
    return hr;
}

void CSystemSplitter::TellDownstream(HRESULT (STDMETHODCALLTYPE IPin::*message)()) const
{
    for (const CSplitterOutputPin* pOutput : m_outputs)
    {
        if (const CComPtr<IPin> pPeer = pOutput->GetConnected())
            (pPeer.Get()->*message)();
    }
}

// A splitter of one family of containers takes no other kind, as the maker's does not. Transport and program streams
// go to the system's splitters stream by stream.
HRESULT CSystemSplitter::Open(IPin* pSource, const CMediaType& type)
{
    const std::optional<FileKind> kind = DirectShowHelper::KindOfFileBehind(pSource);
    QV_RETURN_IF_FALSE(!kind || TakesKind(m_classId, *kind), VFW_E_UNSUPPORTED_STREAM);
    if (kind == FileKind::MpegPackets)
    {
        const HRESULT hr = OpenElementaryStreams(pSource);
        return hr == S_FALSE ? VFW_E_UNSUPPORTED_STREAM : hr;
    }
    // A program stream whose streams none of them takes is still theirs to read whole.
    if (kind == FileKind::MpegStream && OpenElementaryStreams(pSource) == S_OK)
        return S_OK;
    if (kind)
    {
        if (const HRESULT hr = OpenIntactPart(pSource, type, *kind); hr != S_FALSE)
            return hr;
    }
    return OpenWithSystemSplitter(pSource, type, kind);
}

// The system's splitters walk an FLV or Matroska file from one header to the next, and where noise or the end of the
// file comes in place of one, may wait for ever: they are handed the part before it, which they read to its end.
HRESULT CSystemSplitter::OpenIntactPart(IPin* pSource, const CMediaType& type, FileKind kind)
{
    CComPtr<IBaseFilter> pPart;
    if (const HRESULT hr = QV_LOG_IF_FAILED(::OpenIntactPart(pSource, kind, type, pPart)); hr != S_OK)
        return hr;
    m_elementarySources.emplace_back(pPart);
    const auto outputs = PinsOf(pPart, PINDIR_OUTPUT);
    const HRESULT hr =
        outputs.size() == 1 ? OpenWithSystemSplitter(outputs.front(), type, kind) : VFW_E_UNSUPPORTED_STREAM;
    if (FAILED(hr))
        Close();
    return hr;
}

// The system's splitters read the elementary streams of a transport stream where they read no transport stream, and
// of a program stream where they stop before its end: each stream goes to a splitter of its own. A stream that none
// takes is left out. S_FALSE where the file is neither, such as an elementary stream of video. Each of them times its
// stream from the stream's first frame, so the outputs of a stream that begins later than the earliest of the others
// are moved by that.
HRESULT CSystemSplitter::OpenElementaryStreams(IPin* pSource)
{
    std::vector<std::optional<uint64_t>> firstTimes;
    if (const HRESULT hr = QV_LOG_IF_FAILED(::OpenElementaryStreams(pSource, m_elementarySources, firstTimes));
        hr != S_OK)
    {
        Close();
        return hr;
    }
    const CMediaType streamType(MEDIATYPE_Stream, GUID_NULL);
    std::vector<size_t> firstOutputs;
    std::vector<std::optional<uint64_t>> openedTimes;
    for (size_t index = 0; index < m_elementarySources.size(); ++index)
    {
        const auto outputs = PinsOf(m_elementarySources[index], PINDIR_OUTPUT);
        const size_t firstOutput = m_outputs.size();
        if (outputs.size() == 1 &&
            SUCCEEDED(QV_LOG_IF_FAILED(OpenWithSystemSplitter(outputs.front(), streamType, std::nullopt))))
        {
            firstOutputs.push_back(firstOutput);
            openedTimes.push_back(firstTimes[index]);
        }
    }
    if (m_splitters.empty())
    {
        Close();
        return VFW_E_UNSUPPORTED_STREAM;
    }

    const std::vector<uint64_t> starts = ContentDetection::StreamStarts(openedTimes);
    firstOutputs.push_back(m_outputs.size());
    for (size_t stream = 0; stream < starts.size(); ++stream)
    {
        const REFERENCE_TIME start = static_cast<REFERENCE_TIME>(starts[stream]) * kUnitsPerSecond / kPesClockRate;
        if (start != 0)
            QV_LOG_INFO(L"Stream %u of the programme begins %I64d ms after the earliest", static_cast<unsigned>(stream),
                        start / kUnitsPerMillisecond);
        for (size_t output = firstOutputs[stream]; output < firstOutputs[stream + 1]; ++output)
            m_outputs[output]->SetStreamStart(start);
    }
    return S_OK;
}

// A splitter whose outputs need nothing more is preferred: there may be no decoder or colour converter for another's.
// The system's splitters give up on a file of a kind that none of them reads only once they have tried to read it, and
// some of them do not come through that whole: Wine's are handed no file of an unknown kind, and the system's parsers
// only those of the kinds that each reads.
HRESULT CSystemSplitter::OpenWithSystemSplitter(IPin* pSource, const CMediaType& type, std::optional<FileKind> kind)
{
    // A stream that cannot be read at will, or not yet, is handed to them as before.
    CComPtr<IBaseFilter> pFallback;
    const size_t first = m_splitters.size();
    for (const RegisteredFilter& candidate : FindFiltersAccepting({type}))
    {
        if (kind && DirectShowHelper::PassesOverSystemParser(candidate.classId, candidate.name.c_str(), *kind))
            continue;
        CComPtr<IBaseFilter> pSplitter;
        if (FAILED(candidate.Create(&pSplitter)) || FAILED(TrySplitter(pSplitter, pSource, type)))
            continue;

        QV_LOG_INFO(L"The stream is taken by %s", candidate.name);
        if (AreOutputsRenderable(first))
            return S_OK;
        CloseFrom(first);
        if (!pFallback)
            pFallback = pSplitter;
    }

    QV_RETURN_IF_FALSE(pFallback, VFW_E_UNSUPPORTED_STREAM);
    return TrySplitter(pFallback, pSource, type);
}

HRESULT CSystemSplitter::TrySplitter(IBaseFilter* pSplitter, IPin* pSource, const CMediaType& type)
{
    const auto inputs = PinsOf(pSplitter, PINDIR_INPUT);
    if (inputs.size() != 1)
        return VFW_E_CANNOT_CONNECT;

    RETURN_IF_FAILED(ReceiveWatchedConnection(inputs.front(), pSource, type, kHiddenSplitterPatience));

    // Knowing the graph lets it report errors.
    const size_t first = m_splitters.size();
    m_splitters.emplace_back(pSplitter);
    m_firstOutputs.push_back(m_outputs.size());
    pSplitter->JoinFilterGraph(GetFilterGraph(), kHiddenName);
    for (const CComPtr<IPin>& pInner : PinsOf(pSplitter, PINDIR_OUTPUT))
        m_outputs.push_back(&AddPin<CSplitterOutputPin>(*this, pInner));
    if (m_outputs.size() > m_firstOutputs.back())
        return S_OK;

    CloseFrom(first);
    return VFW_E_CANNOT_CONNECT;
}

bool CSystemSplitter::AreOutputsRenderable(size_t first) const
{
    return first >= m_firstOutputs.size() ||
           std::all_of(m_outputs.begin() + static_cast<ptrdiff_t>(m_firstOutputs[first]), m_outputs.end(),
                       OffersRenderableType);
}

void CSystemSplitter::CloseFrom(size_t first)
{
    if (first >= m_splitters.size())
        return;
    // The outputs go first: a splitter destroys its pins when its input is disconnected.
    const auto firstOutput = m_outputs.begin() + static_cast<ptrdiff_t>(m_firstOutputs[first]);
    for (auto pOutput = firstOutput; pOutput != m_outputs.end(); ++pOutput)
    {
        (*pOutput)->Detach();
        RemovePin(**pOutput);
    }
    m_outputs.erase(firstOutput, m_outputs.end());

    for (size_t index = first; index < m_splitters.size(); ++index)
    {
        for (const CComPtr<IPin>& pInput : PinsOf(m_splitters[index], PINDIR_INPUT))
            pInput->Disconnect();
        m_splitters[index]->JoinFilterGraph(nullptr, nullptr);
    }
    m_splitters.resize(first);
    m_firstOutputs.resize(first);
    m_lastReposition.reset();
}

void CSystemSplitter::Close()
{
    CloseFrom(0);
    for (const CComPtr<IBaseFilter>& pElementarySource : std::exchange(m_elementarySources, {}))
    {
        for (const CComPtr<IPin>& pOutput : PinsOf(pElementarySource, PINDIR_OUTPUT))
            pOutput->Disconnect();
    }
}
