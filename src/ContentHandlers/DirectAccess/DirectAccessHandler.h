// The base of the two handlers that play a disc through a disc-access library instead of a navigator: the disc's item
// tree, its titles, and which title and angle is chosen.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "ContentHandlers/DirectAccess/DirectAccessItem.h"

class CDirectAccessHandler : public CQVPCContentHandlerDirectShowBase
{
public:
    // Lets go of the items before the derived handler lets go of the library that they come from.
    void FinalRelease();

    // Declares the interfaces that both handlers have.
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;

    // From 0 to the duration, whatever the graph says it can do.
    STDMETHODIMP GetSeekRange(LONGLONG* pllStartPosition, LONGLONG* pllEndPosition) override;

protected:
    struct TitleInfo
    {
        CComPtr<CDirectAccessItem> pTitle;
        CDirectAccessItem::List angles; // Empty for a title with a single angle.

        // A play item holds the streams: each angle is one, and so is a title without angles.
        long GetPlayItemCount() const { return angles.empty() ? 1 : static_cast<long>(angles.size()); }
        CDirectAccessItem* GetPlayItem(long nAngle) const { return angles.empty() ? pTitle : angles[nAngle]; }
    };

    static constexpr long kNoStream = -1;

    bool HasVideo() override { return true; }
    long GetVideoFlags();
    HRESULT RenderAudioPin(IGraphBuilder* pGraph, IPin* pAudioPin);
    HRESULT GetDiscUri(BSTR* pbstrUri);

    // Appends the titles below the item, depth first.
    HRESULT CollectAllTitles(CDirectAccessItem* pItem);
    // Chooses the first title and angle that has a selected video stream; E_FAIL when there is none.
    HRESULT FindSelectedItems();
    HRESULT DeselectAllItems();
    HRESULT CopyFlagsToLibrary(IQVDiscAccess* pDiscAccess);

    // Needs a disc with titles.
    CDirectAccessItem* GetPlayItem() const { return m_titles[m_nSelectedTitle].GetPlayItem(m_nSelectedAngle); }

    // Neither changes after InitializeContentHandler.
    CComPtr<CDirectAccessItem> m_pRootBDItem;
    std::vector<TitleInfo> m_titles;

    // Guarded by the setup lock. Both are valid indexes whenever there is a title.
    long m_nSelectedTitle = 0;
    long m_nSelectedAngle = 0;
};
