// "Zolt MP4 Splitter", "Zolt ES Parser", and the MPEG2, Ogg, FLV and MKV splitters. None parses anything: when its
// input connects, it finds a registered splitter that takes the stream, keeps that out of the graph's sight, and shows
// its output pins as its own.
#pragma once

#include "Filters/SeekingChange.h"
#include "Foundation/Bytes/FileKind.h"
#include "Outside/SourceFilters.h"
#include "Platform/Filters/BaseFilter.h"

class CSplitterOutputPin;

class CSystemSplitter : public WithInterfaces<CBaseFilter, IKyFilterConfig>
{
public:
    explicit CSystemSplitter(const CLSID& classId);

    STDMETHODIMP Stop() override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP Run(REFERENCE_TIME start) override;
    // The hidden splitter knows the graph too, also where the input connected before this filter joined the graph.
    STDMETHODIMP JoinFilterGraph(IFilterGraph* pGraph, LPCWSTR name) override;

    // IKyFilterConfig. The system's splitters have no options.
    STDMETHODIMP SetFilterOption(LONG, LONG) override { return S_OK; }

    // Changes all streams alike, connected or not: a splitter has one position, and may take it from any of its pins.
    // Gives the result for the asking pin.
    HRESULT ChangeAllStreams(CSplitterOutputPin& asking, const SeekingChange& change);

    // Makes the change with the hidden splitter stopped and the outputs flushing, then lets it go on. Not every
    // splitter restarts all its streams after a seek that it gets while streaming. The graph seeks each of its streams
    // in turn: the same seek asked through another output that has not asked since, with no change of state between,
    // found all of them there already, and ANSWER gives that output its positions.
    HRESULT Reposition(CSplitterOutputPin& asking, const SeekTarget& target, const SeekingChange& change,
                       const SeekingChange& answer);

private:
    class CInputPin;

    HRESULT Open(IPin* pSource, const CMediaType& type);
    HRESULT OpenElementaryStreams(IPin* pSource);
    HRESULT OpenIntactPart(IPin* pSource, const CMediaType& type, FileKind kind);
    HRESULT OpenWithSystemSplitter(IPin* pSource, const CMediaType& type, std::optional<FileKind> kind);
    HRESULT TrySplitter(IBaseFilter* pSplitter, IPin* pSource, const CMediaType& type);
    bool AreOutputsRenderable(size_t first) const;
    // Lets go of the hidden splitters from FIRST on, and of their outputs.
    void CloseFrom(size_t first);
    void Close();
    // The first failure of ACTION on each hidden splitter.
    template <class Action>
    HRESULT ForEachSplitter(Action action) const;
    void TellDownstream(HRESULT (STDMETHODCALLTYPE IPin::*message)()) const;

    const CLSID m_classId;
    // Guarded by the filter lock; set while the input is connected.
    // One hidden splitter, or one for each elementary stream of a transport or program stream, whose sources come with
    // them, as does that of the part of a damaged file.
    std::vector<CComPtr<IBaseFilter>> m_splitters;
    std::vector<size_t> m_firstOutputs; // Of each hidden splitter.
    std::vector<CComPtr<IBaseFilter>> m_elementarySources;
    std::vector<CSplitterOutputPin*> m_outputs;
    REFERENCE_TIME m_runStart = 0;

    // Guarded by the filter lock. The last seek that moved the streams, and the outputs that have asked for it.
    struct Reposited
    {
        SeekTarget target;
        uint64_t stateChange;
        std::vector<const CSplitterOutputPin*> asking;
    };
    std::optional<Reposited> m_lastReposition;
    uint64_t m_stateChanges = 0;
};
