/*
 * The strings lie in a vector that each method locks for itself, and Add is an Insert at the end.
 */
#include "Services/StringList.h"

namespace
{

constexpr long kAtTheEnd = -1;

} // namespace

STDMETHODIMP CStringList::Insert(long lIndex, BSTR bstrItem)
try
{
    const ObjectLock lock(this);
    QV_RETURN_IF_FALSE(lIndex >= kAtTheEnd && lIndex <= std::ssize(m_items), E_INVALIDARG);
    // In a list of three, 0 puts the item first, and both 3 and -1 put it last; 4 has been refused
    // above.
    m_items.emplace(lIndex == kAtTheEnd ? m_items.end() : m_items.begin() + lIndex, BstrView(bstrItem));
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CStringList::Add(BSTR bstrItem)
{
    return Insert(kAtTheEnd, bstrItem);
}

STDMETHODIMP CStringList::GetConstAccessor(IQVCFConstStringList** ppList)
{
    return CComPtr(this).CopyTo(ppList);
}

STDMETHODIMP CStringList::GetCount(long* plCount)
{
    QV_RETURN_IF_NULL_OUT(plCount);
    const ObjectLock lock(this);
    *plCount = static_cast<long>(m_items.size());
    return S_OK;
}

STDMETHODIMP CStringList::GetItem(long lIndex, BSTR* pbstrItem)
{
    QV_CLEAR_OUT(pbstrItem);
    const ObjectLock lock(this);
    QV_RETURN_IF_FALSE(lIndex >= 0 && lIndex < std::ssize(m_items), E_INVALIDARG);
    // Hands out a copy, so the caller owns its string.
    return m_items[lIndex].CopyTo(pbstrItem);
}
