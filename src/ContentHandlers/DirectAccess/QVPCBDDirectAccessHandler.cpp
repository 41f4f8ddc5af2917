#include "ContentHandlers/DirectAccess/QVPCBDDirectAccessHandler.h"

#include "ContentHandlers/DirectAccess/DirectAccessItems.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/Ids/DiscItems.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Selects the item, its video streams up to the audio stream at the position, and that one; with kNoStream, every video
// stream and no audio.
HRESULT SelectItem(CDirectAccessItem& item, long nAudio)
{
    HRESULT hr = item.put_Selected(VARIANT_TRUE);
    long nAudioPosition = 0;
    for (const auto& pChild : item.GetChildren())
    {
        if (FAILED(hr))
            break;
        const DiscItemKind eKind = pChild->GetKind();
        if (eKind == DiscItemKind::StreamVideo)
            hr = pChild->put_Selected(VARIANT_TRUE);
        else if (eKind == DiscItemKind::StreamAudio && nAudioPosition++ == nAudio)
            return pChild->put_Selected(VARIANT_TRUE);
    }
    return hr;
}
} // namespace

HRESULT CreateBDDirectAccessHandler(IQVPCAdvancedContentHandler** ppHandler)
{
    return CreateComObjectAs<CQVPCBDDirectAccessHandler>(ppHandler);
}

void CQVPCBDDirectAccessHandler::FinalRelease()
{
    m_pBDSourceFilter.Release();
    CDirectAccessHandler::FinalRelease();
}

STDMETHODIMP CQVPCBDDirectAccessHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_PASS_FAILURE(CDirectAccessHandler::InitializeContentHandler(pSource, pTarget));
    AddRuntimeControlInterface(IID_IQVPCRTDirectAccessBDItem);
    AddSetupInterface(IID_IQVPCBDItemSelector);

    CComBSTR bstrPath;
    QV_PASS_FAILURE(GetDiscUri(&bstrPath));
    CComPtr<IQVVideoBDFactory> pDiscAccessFactory;
    QV_RETURN_IF_FAILED(pDiscAccessFactory.CoCreateInstance(__uuidof(QVVideoBDFactory)));
    QV_RETURN_IF_FAILED(pDiscAccessFactory->OpenBDByUri(bstrPath, NULL, VARIANT_FALSE, &m_pBDRipDiscAccess));
    QV_RETURN_IF_FAILED(m_pBDRipDiscAccess.QueryInterface(&m_pBDRipSourceFilterConfig));
    QV_RETURN_IF_FAILED(CDirectAccessBDItem::CreateDirectAccessBDItem(m_pBDRipDiscAccess, &m_pRootBDItem));
    QV_RETURN_IF_FAILED(CollectAllTitles(m_pRootBDItem));
    QV_RETURN_IF_FALSE(!m_titles.empty(), E_FAIL);

    QV_PASS_FAILURE(SelectItem(*GetPlayItem(), 0));
    return QV_LOG_IF_FAILED(MapPlaybackItemToBDRipItemRecursive());
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCBDDirectAccessHandler::Play()
try
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    QV_RETURN_IF_NULL(m_pBDRipSourceFilterConfig);

    if (IsStateStopped())
    {
        QV_RETURN_IF_FAILED(FindSelectedItems());
        QV_RETURN_IF_FAILED(DeselectAllItems());
        // The graph's own item keeps the audio stream that the graph plays; another gets its first.
        const bool bGraphItem = m_nSelectedTitle == m_nGraphTitle && m_nSelectedAngle == m_nGraphAngle;
        const long nAudio = bGraphItem ? m_nSelectedAudio : 0;
        if (m_titles[m_nSelectedTitle].angles.empty())
            QV_RETURN_IF_FAILED_AS("call", "SelectItem( titleInfo.pTitle )", SelectItem(*GetPlayItem(), nAudio));
        else
            QV_RETURN_IF_FAILED_AS("call", "SelectItem( titleInfo.angles[m_nSelectedAngle].pAngle )",
                                   SelectItem(*GetPlayItem(), nAudio));
        QV_RETURN_IF_FAILED(MapPlaybackItemToBDRipItemRecursive());
    }
    return QVRuntimeLogger::LogIfFailed(QV_CALL_SITE, CDirectAccessHandler::Play(), "call", "__super::Play()");
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCBDDirectAccessHandler::get_ChildCount(long* plCount)
{
    QV_PASS_FAILURE(PresetOut(plCount));
    const CComQIPtr<IQVPCRTDirectAccessBDItem> pRoot(m_pRootBDItem);
    return pRoot ? pRoot->get_ChildCount(plCount) : E_POINTER;
}

STDMETHODIMP CQVPCBDDirectAccessHandler::get_Child(long lIndex, IQVPCRTDirectAccessBDItem** ppChild)
{
    QV_PASS_FAILURE(PresetOut(ppChild));
    const CComQIPtr<IQVPCRTDirectAccessBDItem> pRoot(m_pRootBDItem);
    return pRoot ? pRoot->get_Child(lIndex, ppChild) : E_POINTER;
}

// The host has made its choice by now, so the indexes are read without the lock.
HRESULT CQVPCBDDirectAccessHandler::BuildDirectShowGraph(IGraphBuilder* pGraph)
{
    QV_RETURN_IF_NULL(pGraph);
    QV_RETURN_IF_NULL(m_pBDRipSourceFilterConfig);
    QV_PASS_FAILURE(MarkGraphSelection());

    CComVariant var;
    CComPtr<IUnknown> pUnknown;
    QV_RETURN_IF_FAILED(
        m_pBDRipSourceFilterConfig->CreateSourceFilter(pGraph, m_nSelectedTitle, m_nSelectedAngle, &var));
    QV_RETURN_IF_FAILED(CComUtils::VariantCopyTo(var, &pUnknown));
    QV_RETURN_IF_FAILED(pUnknown.QueryInterface(&m_pBDSourceFilter));

    RenderVideoStream(pGraph); // The sound plays without the picture too.
    if (m_nSelectedAudio != kNoStream)
        QV_PASS_FAILURE(RenderSelectedAudioStream(pGraph));
    return QV_LOG_IF_FAILED(DirectShowHelper::DeleteAllExceptSCCOfFilters(pGraph, 1, &m_pBDSourceFilter.p));
}

// The flags are to show what the graph plays, so that the library and the first Play from the stopped state see the
// title, angle and audio stream that the host chose by index, not the first title that every item starts flagged for.
HRESULT CQVPCBDDirectAccessHandler::MarkGraphSelection()
{
    QV_PASS_FAILURE(CheckSelection(QV_CALL_SITE, true));
    QV_RETURN_IF_FAILED(DeselectAllItems());
    QV_PASS_FAILURE(SelectItem(*GetPlayItem(), m_nSelectedAudio));
    QV_RETURN_IF_FAILED(MapPlaybackItemToBDRipItemRecursive());
    m_nGraphTitle = m_nSelectedTitle;
    m_nGraphAngle = m_nSelectedAngle;
    return S_OK;
}

HRESULT CQVPCBDDirectAccessHandler::RenderVideoStream(IGraphBuilder* pGraph)
{
    CComPtr<IPin> pVideoPin;
    QV_RETURN_IF_FAILED(DirectShowHelper::FindFirstVideoPin(m_pBDSourceFilter, PINDIR_OUTPUT, &pVideoPin));
    QV_RETURN_IF_FAILED_AS("call", "__super::DecodeAndRenderVideo(pGraph, pVideoPin, NULL, nFlags, NULL)",
                           DecodeAndRenderVideo(pGraph, pVideoPin, nullptr, GetVideoFlags(), nullptr));
    return S_OK;
}

HRESULT CQVPCBDDirectAccessHandler::RenderSelectedAudioStream(IGraphBuilder* pGraph)
{
    WORD pid = 0;
    QV_RETURN_IF_FAILED(GetSelectedAudioPid(&pid));
    CComPtr<IPin> pAudioPin;
    QV_RETURN_IF_FAILED(DirectShowHelper::FindStreamPinByPid(m_pBDSourceFilter, PINDIR_OUTPUT, pid, &pAudioPin));
    return RenderAudioPin(pGraph, pAudioPin);
}

// The audio index survives a change of angle, so it may be one that the angle does not have.
HRESULT CQVPCBDDirectAccessHandler::GetSelectedAudioPid(WORD* pPid) const
{
    if (m_titles.empty())
        return E_INVALIDARG;
    const CDirectAccessItem::List audios = GetAudioStreams();
    if (static_cast<size_t>(m_nSelectedAudio) >= audios.size())
        return E_INVALIDARG;
    return audios[m_nSelectedAudio]->ReadMetaDataValue(BdItem::StreamPid, pPid);
}
