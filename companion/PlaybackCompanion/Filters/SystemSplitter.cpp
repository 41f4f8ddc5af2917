#include "Filters/SystemSplitter.h"

#include "Filters/RegisteredFilters.h"
#include "Filters/SplitterOutputPin.h"
#include "Filters/WatchedConnection.h"
#include "Helper/Sources/SplitterChoice.h"
#include "Helper/Sources/SystemParsers.h"
#include "Outside/SourceFilterClasses.h"
#include "Platform/Filters/PinQueries.h"
#include "RuntimeLogger/Log.h"

#include <initializer_list>

namespace
{
constexpr wchar_t kHiddenName[] = L"Splitter";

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
    return splitter == std::end(kContainerSplitters) || std::ranges::find(splitter->kinds, kind) != splitter->kinds.end();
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

STDMETHODIMP CSystemSplitter::Stop()
{
    const std::scoped_lock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Stop());
    return m_pSplitter ? m_pSplitter->Stop() : S_OK;
}

STDMETHODIMP CSystemSplitter::Pause()
{
    const std::scoped_lock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Pause());
    return m_pSplitter ? m_pSplitter->Pause() : S_OK;
}

STDMETHODIMP CSystemSplitter::Run(REFERENCE_TIME start)
{
    const std::scoped_lock lock(FilterLock());
    RETURN_IF_FAILED(CBaseFilter::Run(start));
    m_runStart = start;
    return m_pSplitter ? m_pSplitter->Run(start) : S_OK;
}

STDMETHODIMP CSystemSplitter::JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR name)
{
    RETURN_IF_FAILED(CBaseFilter::JoinFilterGraph(pGraph, name));
    const std::scoped_lock lock(FilterLock());
    return m_pSplitter ? m_pSplitter->JoinFilterGraph(pGraph, kHiddenName) : S_OK;
}

HRESULT CSystemSplitter::ChangeAllStreams(const CSplitterOutputPin& asking, const SeekingChange& change)
{
    const std::scoped_lock lock(FilterLock());
    for (const CSplitterOutputPin* pOutput : m_outputs)
    {
        if (const auto pSeeking = pOutput->HiddenSeeking(); pSeeking && pOutput != &asking)
            change(pSeeking);
    }
    const auto pSeeking = asking.HiddenSeeking();
    return pSeeking ? change(pSeeking) : E_NOTIMPL;
}

HRESULT CSystemSplitter::Reposition(const CSplitterOutputPin& asking, const SeekingChange& change)
{
    const std::scoped_lock lock(FilterLock());
    if (IsStopped() || !m_pSplitter)
        return ChangeAllStreams(asking, change);

    TellDownstream(&IPin::BeginFlush);
    QV_LOG_IF_FAILED(m_pSplitter->Stop());
    const HRESULT hr = ChangeAllStreams(asking, change);
    TellDownstream(&IPin::EndFlush);

    QV_RETURN_IF_FAILED(State() == State_Running ? m_pSplitter->Run(m_runStart) : m_pSplitter->Pause());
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

// A splitter whose outputs need nothing more is preferred: there may be no decoder or colour converter for another's.
// The system's splitters give up on a file of a kind that none of them reads only once they have tried to read it, and
// some of them do not come through that whole: Wine's are handed no file of an unknown kind, and the system's parsers
// only those of the kinds that each reads. A splitter of one family of containers takes no other kind, as the maker's
// does not.
HRESULT CSystemSplitter::Open(IPin* pSource, const CMediaType& type)
{
    const std::optional<FileKind> kind = DirectShowHelper::KindOfFileBehind(pSource);
    QV_RETURN_IF_FALSE(!kind || TakesKind(m_classId, *kind), VFW_E_UNSUPPORTED_STREAM);
    // A stream that cannot be read at will, or not yet, is handed to them as before.
    CComPtr<IBaseFilter> pFallback;
    for (const RegisteredFilter& candidate : FindFiltersAccepting({type}))
    {
        if (kind && DirectShowHelper::PassesOverSystemParser(candidate.classId, candidate.name.c_str(), *kind))
            continue;
        CComPtr<IBaseFilter> pSplitter;
        if (FAILED(candidate.Create(&pSplitter)) || FAILED(TrySplitter(pSplitter, pSource, type)))
            continue;

        QV_LOG_INFO(L"The stream is taken by %s", candidate.name);
        if (AreAllOutputsRenderable())
            return S_OK;
        Close();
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
    m_pSplitter = pSplitter;
    pSplitter->JoinFilterGraph(GetFilterGraph(), kHiddenName);
    for (const CComPtr<IPin>& pInner : PinsOf(pSplitter, PINDIR_OUTPUT))
        m_outputs.push_back(&AddPin<CSplitterOutputPin>(*this, pInner));
    if (!m_outputs.empty())
        return S_OK;

    Close();
    return VFW_E_CANNOT_CONNECT;
}

bool CSystemSplitter::AreAllOutputsRenderable() const
{
    return std::ranges::all_of(m_outputs, OffersRenderableType);
}

void CSystemSplitter::Close()
{
    // The outputs go first: a splitter destroys its pins when its input is disconnected.
    for (CSplitterOutputPin* pOutput : std::exchange(m_outputs, {}))
    {
        pOutput->Detach();
        RemovePin(*pOutput);
    }
    if (!m_pSplitter)
        return;

    for (const CComPtr<IPin>& pInput : PinsOf(m_pSplitter, PINDIR_INPUT))
        pInput->Disconnect();
    m_pSplitter->JoinFilterGraph(nullptr, nullptr);
    m_pSplitter.Release();
}
