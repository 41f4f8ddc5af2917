#include "ContentHandlers/DirectAccess/QVPCDvdDirectAccessHandler.h"

#include "ContentHandlers/DirectAccess/DirectAccessItems.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/Ids/DiscItems.h"
#include "RuntimeLogger/Log.h"

#include <optional>

namespace
{
// 0 when it cannot be read.
long GetStreamIndex(const CDirectAccessItem& stream)
{
    long lIndex = 0;
    stream.ReadMetaDataValue(DvdItem::Index, &lIndex);
    return lIndex;
}

// The index of the first selected stream of the kind.
std::optional<long> FindSelectedStream(const CDirectAccessItem& item, DiscItemKind eKind)
{
    for (const auto& pStream : item.GetChildren(eKind))
    {
        if (pStream->IsSelected())
            return GetStreamIndex(*pStream);
    }
    return std::nullopt;
}
} // namespace

void CQVPCDvdDirectAccessHandler::FinalRelease()
{
    m_pDvdSourceFilter.Release();
    CDirectAccessHandler::FinalRelease();
}

STDMETHODIMP CQVPCDvdDirectAccessHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_PASS_FAILURE(CDirectAccessHandler::InitializeContentHandler(pSource, pTarget));
    AddSetupInterface(IID_IQVPCRTDirectAccessDvdItem);
    AddRuntimeControlInterface(IID_IQVPCRTItemStep);

    CComBSTR bstrPath;
    QV_PASS_FAILURE(GetDiscUri(&bstrPath));
    CComPtr<IQVVideoDvdFactory> pDiscAccessFactory;
    QV_RETURN_IF_FAILED(pDiscAccessFactory.CoCreateInstance(__uuidof(QVVideoDvdFactory)));
    QV_RETURN_IF_FAILED(pDiscAccessFactory->OpenDvdByUri(bstrPath, &m_pDvdRipDiscAccess));
    QV_RETURN_IF_FAILED(m_pDvdRipDiscAccess.QueryInterface(&m_pDvdRipSourceFilterConfig));
    QV_RETURN_IF_FAILED(CDirectAccessDvdItem::CreateDirectAccessDvdItem(m_pDvdRipDiscAccess, &m_pRootBDItem));
    return QV_LOG_IF_FAILED(CollectAllTitles(m_pRootBDItem));
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCDvdDirectAccessHandler::Play()
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    return m_pDvdRipSourceFilterConfig ? CDirectAccessHandler::Play() : E_POINTER;
}

STDMETHODIMP CQVPCDvdDirectAccessHandler::get_ChildCount(long* plCount)
{
    QV_PASS_FAILURE(PresetOut(plCount));
    return m_pRootBDItem ? PresetOut(plCount, 1) : E_POINTER;
}

STDMETHODIMP CQVPCDvdDirectAccessHandler::get_Child(long, IQVPCRTDirectAccessDvdItem** ppChild)
{
    return m_pRootBDItem.QueryInterface(ppChild);
}

// The host cannot step before EndSetup has returned, so the indexes are written without the lock.
HRESULT CQVPCDvdDirectAccessHandler::BuildDirectShowGraph(IGraphBuilder* pGraph)
{
    if (!pGraph)
        return E_POINTER;
    m_pDvdSourceFilter.Release();

    QV_RETURN_IF_FAILED(FindSelectedItems());
    m_nSelectedAudio = FindSelectedStream(*GetPlayItem(), DiscItemKind::StreamAudio).value_or(kNoStream);
    m_nSelectedSubpicture = FindSelectedStream(*GetPlayItem(), DiscItemKind::StreamSubtitle).value_or(kNoStream);

    // The library is to see one choice only, however much the host has selected.
    QV_RETURN_IF_FAILED(DeselectAllItems());
    SelectStreams();
    QV_RETURN_IF_FAILED(MapPlaybackItemToDvdRipItemRecursive());

    CComVariant var;
    CComPtr<IUnknown> pUnknown;
    QV_RETURN_IF_FAILED(m_pDvdRipSourceFilterConfig->CreateSourceFilter(&var));
    QV_PASS_FAILURE(CComUtils::VariantCopyTo(var, &pUnknown));
    QV_PASS_FAILURE(pUnknown.QueryInterface(&m_pDvdSourceFilter));
    QV_RETURN_IF_FAILED(pGraph->AddFilter(m_pDvdSourceFilter, L"Dvd Source"));

    QV_PASS_FAILURE(RenderStreams(pGraph));
    return QV_LOG_IF_FAILED(DirectShowHelper::DeleteAllExceptSCCOfFilters(pGraph, 1, &m_pDvdSourceFilter.p));
}

HRESULT CQVPCDvdDirectAccessHandler::RenderStreams(IGraphBuilder* pGraph)
{
    CComPtr<IPin> pAudioPin;
    if (SUCCEEDED(DirectShowHelper::GetPinByNumber(m_pDvdSourceFilter, PINDIR_OUTPUT, 1, &pAudioPin)))
        QV_PASS_FAILURE(RenderAudioPin(pGraph, pAudioPin));

    CComPtr<IPin> pVideoPin;
    CComPtr<IPin> pSubpicturePin;
    QV_RETURN_IF_FAILED(DirectShowHelper::GetPinByNumber(m_pDvdSourceFilter, PINDIR_OUTPUT, 0, &pVideoPin));
    if (m_nSelectedSubpicture >= 0)
        QV_RETURN_IF_FAILED(DirectShowHelper::GetPinByNumber(m_pDvdSourceFilter, PINDIR_OUTPUT, 2, &pSubpicturePin));
    QV_RETURN_IF_FAILED_AS("call", "__super::DecodeAndRenderVideo(pGraph, pVideoPin, pSubpicturePin, nFlags, NULL)",
                           DecodeAndRenderVideo(pGraph, pVideoPin, pSubpicturePin, GetVideoFlags(), nullptr));
    return S_OK;
}

void CQVPCDvdDirectAccessHandler::SelectStreams()
{
    for (const auto& pStream : GetPlayItem()->GetChildren())
    {
        const DiscItemKind eKind = pStream->GetKind();
        if (eKind == DiscItemKind::StreamVideo ||
            (eKind == DiscItemKind::StreamAudio && GetStreamIndex(*pStream) == m_nSelectedAudio) ||
            (eKind == DiscItemKind::StreamSubtitle && GetStreamIndex(*pStream) == m_nSelectedSubpicture))
            pStream->put_Selected(VARIANT_TRUE);
    }
}
