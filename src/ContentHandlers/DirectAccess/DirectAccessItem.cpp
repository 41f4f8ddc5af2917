#include "ContentHandlers/DirectAccess/DirectAccessItem.h"

#include "ContentHandlerBase/Selection/Results.h"

#include <algorithm>
#include <iterator>

namespace
{
HRESULT GetItemMetaData(IQVDiscItemInfo* pInfo, IQVDiscItemMetaData** ppMetaData)
{
    if (!pInfo)
        return E_POINTER;
    CComPtr<IQVDiscItemDetails> pDetails;
    QV_PASS_FAILURE(pInfo->GetDetails(&pDetails));
    return pDetails ? pDetails->GetMetaData(ppMetaData) : E_POINTER;
}
} // namespace

HRESULT CDirectAccessItem::Init(IQVDiscAccess* pDiscAccess)
{
    if (!pDiscAccess)
        return E_POINTER;
    CComPtr<IQVDiscItem> pRipRoot;
    QV_PASS_FAILURE(pDiscAccess->GetRootItem(&pRipRoot));
    return Init(pRipRoot);
}

HRESULT CDirectAccessItem::Init(IQVDiscItem* pRipItem)
{
    if (!pRipItem)
        return E_POINTER;
    m_pRipItem = pRipItem;

    CComPtr<IQVDiscItemInfo> pInfo;
    QV_PASS_FAILURE(m_pRipItem->GetInfo(&pInfo));
    QV_PASS_FAILURE(GetItemMetaData(pInfo, &m_pMetaData));

    long lCount = 0;
    QV_PASS_FAILURE(m_pRipItem->GetChildCount(&lCount));
    for (long i = 0; i < lCount; ++i)
    {
        CComPtr<IQVDiscItem> pRipChild;
        QV_PASS_FAILURE(m_pRipItem->GetChild(i, &pRipChild));
        CComPtr<CDirectAccessItem> pChild;
        QV_PASS_FAILURE(CreateChild(pRipChild, &pChild));
        m_children.push_back(pChild);
    }
    return S_OK;
}

STDMETHODIMP CDirectAccessItem::get_Selected(VARIANT_BOOL* pbSelected)
{
    return PresetOut(pbSelected, m_bSelected.load());
}

STDMETHODIMP CDirectAccessItem::put_Selected(VARIANT_BOOL bSelected)
{
    m_bSelected = bSelected;
    return S_OK;
}

STDMETHODIMP CDirectAccessItem::put_SelectedRecursive(VARIANT_BOOL bSelected)
{
    m_bSelected = bSelected;
    for (const auto& pChild : m_children)
        pChild->put_SelectedRecursive(bSelected);
    return S_OK;
}

CDirectAccessItem::List CDirectAccessItem::GetChildren(DiscItemKind eKind) const
{
    List children;
    std::ranges::copy_if(m_children, std::back_inserter(children),
                         [eKind](const auto& pChild) { return pChild->GetKind() == eKind; });
    return children;
}

HRESULT CDirectAccessItem::MapToRipItemRecursive(IQVDiscItem* pRipItem) const
{
    if (!pRipItem)
        return E_POINTER;
    QV_PASS_FAILURE(SelectRipItem(pRipItem, m_bSelected));

    for (long i = 0; i < std::ssize(m_children); ++i)
    {
        CComPtr<IQVDiscItem> pRipChild;
        QV_PASS_FAILURE(pRipItem->GetChild(i, &pRipChild));
        QV_PASS_FAILURE(m_children[i]->MapToRipItemRecursive(pRipChild));
    }
    return S_OK;
}

HRESULT CDirectAccessItem::HandOutMetaData(IUnknown** ppMetaData) const
{
    QV_PASS_FAILURE(PresetOut(ppMetaData));
    return m_pMetaData ? m_pMetaData.CopyTo(ppMetaData) : E_POINTER;
}

HRESULT CDirectAccessItem::HandOutChild(long lIndex, REFIID iid, void** ppChild) const
{
    QV_PASS_FAILURE(PresetOut(ppChild));
    if (lIndex < 0 || lIndex >= std::ssize(m_children))
        return E_INVALIDARG;
    return m_children[lIndex]->QueryInterface(iid, ppChild);
}
