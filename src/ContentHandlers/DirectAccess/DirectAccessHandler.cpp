#include "ContentHandlers/DirectAccess/DirectAccessHandler.h"

#include "ContentHandlerBase/Engine/MediaTime.h"
#include "ContentHandlerBase/OutputInterfaces.h"
#include "ContentHandlerBase/Selection/Results.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>

namespace
{
bool IsItemSelected(const CDirectAccessItem& item)
{
    return std::ranges::any_of(item.GetChildren(DiscItemKind::StreamVideo), &CDirectAccessItem::IsSelected);
}
} // namespace

void CDirectAccessHandler::FinalRelease()
{
    CQVPCContentHandlerDirectShowBase::FinalRelease();
    m_titles.clear();
    m_pRootBDItem.Release();
}

STDMETHODIMP CDirectAccessHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_PASS_FAILURE(CQVPCContentHandlerDirectShowBase::InitializeContentHandler(pSource, pTarget));

    if (m_bIsMediaTarget3D)
        ReplaceWindowBySurfaceInterfaces(*this);
    AddSetupInterface(IID_IQVPCSetupEventQueue);
    for (const IID& iid : {IID_IQVPCRTPlayback, IID_IQVPCRTSeeking, IID_IQVPCRTPlaybackSpeed})
        AddRuntimeControlInterface(iid);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CDirectAccessHandler::GetSeekRange(LONGLONG* pllStartPosition, LONGLONG* pllEndPosition)
{
    const HRESULT hrStart = PresetOut(pllStartPosition);
    QV_PASS_FAILURE(PresetOut(pllEndPosition, kUnknownMediaTime));
    QV_PASS_FAILURE(hrStart);

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IMediaSeeking> pSeeking;
    QV_PASS_FAILURE(GetMediaSeeking(&pSeeking));
    GetDuration(pllEndPosition);
    return S_OK;
}

long CDirectAccessHandler::GetVideoFlags()
{
    long nFlags = DecodeVideo_RequireMixingRenderer;
    if (IsSurfaceAllocatorRendering())
        nFlags |= DecodeVideo_AppendDeinterlacer;
    return nFlags;
}

HRESULT CDirectAccessHandler::RenderAudioPin(IGraphBuilder* pGraph, IPin* pAudioPin)
{
    constexpr DWORD kFlags = DecodeAudio_AddNullRendererIfMissingDrivers | DecodeAudio_ForceZoltDecoderOnly;
    QV_RETURN_IF_FAILED_AS("call",
                           "__super::DecodeAndRenderAudio(pGraph, pAudioPin, "
                           "DecodeAudio_AddNullRendererIfMissingDrivers|DecodeAudio_ForceZoltDecoderOnly)",
                           DecodeAndRenderAudio(pGraph, pAudioPin, kFlags));
    return S_OK;
}

HRESULT CDirectAccessHandler::GetDiscUri(BSTR* pbstrUri)
{
    CComPtr<IQVPCDiscSource> pDiscSource;
    QV_PASS_FAILURE(m_pMediaSource.QueryInterface(&pDiscSource));
    return pDiscSource->GetDiscUri(pbstrUri);
}

HRESULT CDirectAccessHandler::CollectAllTitles(CDirectAccessItem* pItem)
{
    if (!pItem)
        return E_POINTER;

    for (const auto& pChild : pItem->GetChildren())
    {
        const DiscItemKind eKind = pChild->GetKind();
        if (eKind == DiscItemKind::Title)
            m_titles.push_back({pChild, {}});
        else if (eKind == DiscItemKind::TitleMultiAngle)
            m_titles.push_back({pChild, pChild->GetChildren()});
        else
            QV_PASS_FAILURE(CollectAllTitles(pChild));
    }
    return S_OK;
}

HRESULT CDirectAccessHandler::FindSelectedItems()
{
    for (long nTitle = 0; nTitle < std::ssize(m_titles); ++nTitle)
    {
        for (long nAngle = 0; nAngle < m_titles[nTitle].GetPlayItemCount(); ++nAngle)
        {
            if (!IsItemSelected(*m_titles[nTitle].GetPlayItem(nAngle)))
                continue;
            m_nSelectedTitle = nTitle;
            m_nSelectedAngle = nAngle;
            return S_OK;
        }
    }
    return E_FAIL;
}

HRESULT CDirectAccessHandler::DeselectAllItems()
{
    return m_pRootBDItem ? m_pRootBDItem->put_SelectedRecursive(VARIANT_FALSE) : E_POINTER;
}

HRESULT CDirectAccessHandler::CopyFlagsToLibrary(IQVDiscAccess* pDiscAccess)
{
    if (!pDiscAccess || !m_pRootBDItem)
        return E_POINTER;
    CComPtr<IQVDiscItem> pRipRoot;
    QV_PASS_FAILURE(pDiscAccess->GetRootItem(&pRipRoot));
    return m_pRootBDItem->MapToRipItemRecursive(pRipRoot);
}
