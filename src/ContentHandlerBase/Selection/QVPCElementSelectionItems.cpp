// The item view of a selection: the same list seen as one level of a tree of titles and chapters.
#include "ContentHandlerBase/Selection/QVPCElementSelection.h"

namespace
{
struct ItemKind
{
    std::wstring_view selection;
    const wchar_t* pszItemType;
    const wchar_t* pszChildSelection = QVPC::Item::None;
};

constexpr ItemKind kItemKinds[] = {
    {QVPC::ElementSelection::Titles, QVPC::Item::Title, QVPC::ElementSelection::Chapters},
    {QVPC::ElementSelection::Chapters, QVPC::Item::Chapter},
    {QVPC::ElementSelection::AudioPrimary, QVPC::Item::AudioTrack},
    {QVPC::ElementSelection::AudioTracks, QVPC::Item::AudioTrack},
    {QVPC::ElementSelection::Playlists, QVPC::Item::Playlist, QVPC::ElementSelection::PlaylistMarks},
    {QVPC::ElementSelection::VirtualPlaylists, QVPC::Item::VirtualPlaylist, QVPC::ElementSelection::PlaylistMarks},
    {QVPC::ElementSelection::PlaylistMarks, QVPC::Item::PlaylistMark},
};

ItemKind KindOf(std::wstring_view selection)
{
    for (const ItemKind& kind : kItemKinds)
    {
        if (kind.selection == selection)
            return kind;
    }
    return {selection, QVPC::Item::None};
}
} // namespace

STDMETHODIMP CQVPCElementSelection::GetItemCount(long* plCount)
{
    return GetElementCount(plCount);
}

STDMETHODIMP CQVPCElementSelection::GetCurrentItem(long* plIndex)
{
    const std::scoped_lock lock(m_lock);
    const HRESULT hrOut = PresetOut(plIndex, -1);
    QV_PASS_FAILURE(Refresh());
    return m_elements.empty() ? hrOut : GetCurrentElement(plIndex);
}

STDMETHODIMP CQVPCElementSelection::GetChildItemSelection(long lIndex, IQVPCRTItemSelection** ppChild)
try
{
    const std::scoped_lock lock(m_lock);
    const HRESULT hrOut = PresetOut(ppChild);
    QV_PASS_FAILURE(Refresh());
    if (!Contains(lIndex))
        return E_INVALIDARG;
    QV_PASS_FAILURE(hrOut);

    if (m_elements[lIndex].pSubSelection)
        return QuerySubSelection(lIndex, IID_PPV_ARGS(ppChild));

    // An empty child, through which the host can still select the element.
    CComPtr<CQVPCElementSelection> pPlaceholder;
    QV_PASS_FAILURE(CreateComObject(&pPlaceholder, KindOf(m_name).pszChildSelection, this));
    pPlaceholder->m_lCurrentIndex = lIndex;
    *ppChild = pPlaceholder.Detach();
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::GetItemType(BSTR* pbstrType)
{
    const std::scoped_lock lock(m_lock);
    PresetOut(pbstrType);
    QV_PASS_FAILURE(Refresh());
    return CopyOut(KindOf(m_name).pszItemType, pbstrType);
}

// The current item of a sub-selection is the current element of its parent.
template <class T>
HRESULT CQVPCElementSelection::QueryCurrentItem(HRESULT (STDMETHODCALLTYPE CQVPCElementSelection::*pQuery)(long, T*),
                                                T* pOut)
{
    const std::scoped_lock lock(m_lock);
    PresetOut(pOut);
    QV_PASS_FAILURE(Refresh());

    CQVPCElementSelection* const pOwner = m_pParent ? m_pParent.p : this;
    const std::scoped_lock ownerLock(pOwner->m_lock);
    return (pOwner->*pQuery)(pOwner->m_lCurrentIndex, pOut);
}

STDMETHODIMP CQVPCElementSelection::GetCurrentItemName(BSTR* pbstrName)
{
    return QueryCurrentItem(&CQVPCElementSelection::GetElementName, pbstrName);
}

STDMETHODIMP CQVPCElementSelection::GetCurrentItemDuration(LONGLONG* pllDuration)
{
    return QueryCurrentItem(&CQVPCElementSelection::GetElementDuration, pllDuration);
}

STDMETHODIMP CQVPCElementSelection::CanSelectCurrentItem(VARIANT_BOOL* pbCanSelect)
{
    return QueryCurrentItem(&CQVPCElementSelection::CanSelectElement, pbCanSelect);
}

STDMETHODIMP CQVPCElementSelection::SelectCurrentItem()
{
    std::unique_lock lock(m_lock);
    QV_PASS_FAILURE(Refresh());

    // A placeholder child has no parent element index; its current index names the parent's element.
    const CComPtr<CQVPCElementSelection> pOwner = m_pParent ? m_pParent.p : this;
    const long lIndex = m_pParent && m_lParentElementIndex >= 0 ? m_lParentElementIndex : m_lCurrentIndex;
    if (pOwner->SelectsWithoutLock())
        lock.unlock();
    return pOwner->SelectElement(lIndex);
}
