#include "Helper/Sources/SplitterChoice.h"

#include "Helper/Graph/Connections.h"
#include "Helper/Graph/Filters.h"
#include "Helper/Graph/PinSearch.h"
#include "Helper/HelperCommon.h"
#include "Helper/Sources/CandidateScan.h"
#include "Helper/Sources/SystemParsers.h"
#include "Outside/SourceFilterClasses.h"
#include "Outside/SourceFilters.h"

#include <array>
#include <optional>

namespace DirectShowHelper
{
namespace
{
constexpr wchar_t kEsParser[] = L"Zolt ES Parser";

// clang-format off
constexpr FilterCandidate kSplitterCandidates[] = {
    {.friendlyName = L"Zolt MPEG2 Splitter", .pClsid = &CLSID_KyMpeg2Splitter, .priority = 1.0},
    {.friendlyName = L"Zolt Ogg Splitter", .pClsid = &CLSID_KyOggSplitter, .priority = 1.0},
    {.friendlyName = L"Zolt FLV Splitter", .pClsid = &CLSID_KyFlvSplitter},
    {.friendlyName = L"Zolt MKV Splitter", .pClsid = &CLSID_KyMkvSplitter},
    {.friendlyName = L"Zolt SMV Splitter", .pClsid = &CLSID_KySmvSplitter},
    {.friendlyName = L"MPEG Splitter", .pClsid = &CLSID_MPEG1Splitter},
    {.friendlyName = L"MPEG2 Demultiplexer", .pClsid = &CLSID_MPEG2Demultiplexer},
    {.friendlyName = L"AVI Splitter", .pClsid = &CLSID_AviSplitter, .followUp = AppendDvSplitter},
    {.friendlyName = L"Zolt MP4 Splitter", .pClsid = &CLSID_KyMp4Splitter, .configure = ConfigureMp4Splitter,
     .followUp = AppendDvSplitter, .priority = 1.0},
    {.friendlyName = L"Wave Parser", .pClsid = &CLSID_WAVEParser},
    {.friendlyName = L"Midi Parser", .pClsid = &CLSID_MIDIParser},
    {.friendlyName = kEsParser, .pClsid = &CLSID_KyEsParser},
    {.formatKey = L"CONTAINER.DV", .friendlyName = kEsParser, .pClsid = &CLSID_KyEsParser,
     .followUp = AppendDvSplitter, .priority = 1.0},
    {.formatKey = L"video/x-dv", .friendlyName = kEsParser, .pClsid = &CLSID_KyEsParser,
     .followUp = AppendDvSplitter, .priority = 1.0},
    {.formatKey = L"CONTAINER.AIFF", .friendlyName = kEsParser, .pClsid = &CLSID_KyEsParser, .priority = 1.0,
     .continueAfterFailure = false},
    {.formatKey = L"audio/aiff", .friendlyName = kEsParser, .pClsid = &CLSID_KyEsParser, .priority = 1.0,
     .continueAfterFailure = false},
};
// clang-format on

class CSplitterScan final : public CCandidateScan
{
public:
    CSplitterScan(IGraphBuilder* pGraph, const CMediaTypeText& mediaType, IFilterConfigurationCallback* pCallback,
                  IPin* pSourcePin)
        : CCandidateScan(pGraph, mediaType, pCallback), m_pSourcePin(pSourcePin), m_kind(KindOfFileBehind(pSourcePin))
    {
    }

private:
    // A system parser is passed over for a file that can be read at will and is of a kind it does not read; every other
    // candidate is tried.
    bool IsEligible(const FilterCandidate& candidate) const override
    {
        return !m_kind || !PassesOverSystemParser(*candidate.pClsid, candidate.friendlyName, *m_kind);
    }

    HRESULT AddToGraph(const FilterCandidate& candidate, IBaseFilter** ppFilter) override
    {
        QV_LOG_INFO(L"Trying splitter filter: %s", candidate.friendlyName);
        QV_PROFILE_SCOPE(L"Adding Splitter Filter");
        return AddFilterByCLSID(m_pGraph, *candidate.pClsid, candidate.friendlyName, ppFilter);
    }

    // The splitter leaves the graph while its input connects, and joins it again once it has answered. A splitter reads
    // the file as it connects, and may never answer about a damaged one; the source then gives up on it, and the
    // graph, which calls every filter that it holds as it removes it or ends, would wait for it as long.
    HRESULT AttachInput(const FilterCandidate& candidate, IBaseFilter* pFilter) override
    {
        QV_PROFILE_SCOPE(L"Connecting Splitter Filter's input pin");
        CComPtr<IPin> pInput;
        RETURN_IF_FAILED(FindFirstUnconnectedPinByMajorType(pFilter, PINDIR_INPUT, MEDIATYPE_NULL, &pInput));
        RETURN_IF_FAILED(m_pGraph->RemoveFilter(pFilter));
        RETURN_IF_FAILED(QV_LOG_IF_FAILED(m_pSourcePin->Connect(pInput, nullptr)));

        const HRESULT hr = QV_LOG_IF_FAILED(m_pGraph->AddFilter(pFilter, candidate.friendlyName));
        if (FAILED(hr))
        {
            m_pSourcePin->Disconnect();
            pInput->Disconnect();
        }
        return hr;
    }

    IPin* const m_pSourcePin;
    // Read before any candidate: one that fails may leave the source unable to answer another read for a while.
    const std::optional<FileKind> m_kind;
};
} // namespace

HRESULT AddSplitter(IGraphBuilder* pGraph, IBaseFilter* pSource, LPCWSTR pszMediaType,
                    IFilterConfigurationCallback* pCallback, IBaseFilter** ppSplitter)
try
{
    if (!pGraph || !pSource || !ppSplitter)
        return E_POINTER;

    CComPtr<IPin> pSourcePin;
    if (FAILED(FindFirstUnconnectedPinByMajorType(pSource, PINDIR_OUTPUT, MEDIATYPE_NULL, &pSourcePin)))
        return E_FAIL;

    const CMediaTypeText mediaType(pszMediaType);
    return CSplitterScan(pGraph, mediaType, pCallback, pSourcePin).Run(kSplitterCandidates, ppSplitter);
}
QV_CATCH_RETURN()

std::optional<FileKind> KindOfFileBehind(IPin* pPin)
{
    CComQIPtr<IAsyncReader> pReader(pPin);
    LONGLONG total = 0;
    LONGLONG available = 0;
    if (!pReader || FAILED(pReader->Length(&total, &available)))
        return std::nullopt;
    std::array<std::byte, kFileKindHeadSize> head{};
    const auto length = static_cast<LONG>(std::clamp<LONGLONG>(available, 0, head.size()));
    // A head cut short by what has arrived so far says nothing of the file.
    if (length <= 0 || (static_cast<size_t>(length) < head.size() && available < total) ||
        FAILED(pReader->SyncRead(0, length, reinterpret_cast<BYTE*>(head.data()))))
        return std::nullopt;
    return KindOfFile(std::span(head).first(static_cast<size_t>(length)));
}

HRESULT ConfigureMp4Splitter(IBaseFilter* pFilter, LPCWSTR /*pszMediaType*/)
{
    CComPtr<IKyFilterConfig> pConfig;
    RETURN_IF_FAILED(CComPtr(pFilter).QueryInterface(&pConfig));
    return pConfig->SetFilterOption(2, 1);
}

HRESULT AppendDvSplitter(IGraphBuilder* pGraph, IBaseFilter* pFilter, LPCWSTR /*pszMediaType*/,
                         IFilterConfigurationCallback* pCallback, IBaseFilter** ppDvSplitter)
{
    if (!pGraph || !pFilter || !ppDvSplitter)
        return E_POINTER;

    CComPtr<IPin> pInterleavedPin;
    RETURN_IF_FAILED(
        FindFirstUnconnectedPinByMajorType(pFilter, PINDIR_OUTPUT, MEDIATYPE_Interleaved, &pInterleavedPin));

    CComPtr<IBaseFilter> pDvSplitter;
    RETURN_IF_FAILED(AddFilterByCLSID(pGraph, CLSID_KyDvSplitter, L"Zolt DV Splitter", &pDvSplitter));
    if (pCallback)
        pCallback->OnFilterAdded(CLSID_KyDvSplitter, pDvSplitter);

    const HRESULT hr =
        ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pInterleavedPin, pDvSplitter, MEDIATYPE_NULL);
    if (FAILED(hr))
    {
        pGraph->RemoveFilter(pDvSplitter);
        return hr;
    }

    if (pCallback)
        pCallback->OnFilterConnected(CLSID_KyDvSplitter, pDvSplitter);
    return pDvSplitter.CopyTo(ppDvSplitter);
}
} // namespace DirectShowHelper
