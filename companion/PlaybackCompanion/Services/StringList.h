// A list of strings that is its own read-only view.
#pragma once

#include "Outside/Collections.h"
#include "Services/Service.h"

// Items keep their order, and duplicates are allowed. The count may change between two calls when
// another thread inserts.
class CStringList : public CFreeThreadedObject, public IQVCFStringList, public IQVCFConstStringList
{
public:
    BEGIN_COM_MAP(CStringList)
        COM_INTERFACE_ENTRY(IQVCFStringList)
        COM_INTERFACE_ENTRY(IQVCFConstStringList)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    STDMETHODIMP Insert(long lIndex, BSTR bstrItem) override;
    STDMETHODIMP Add(BSTR bstrItem) override;
    // Another interface of this same object, so later insertions show through it.
    STDMETHODIMP GetConstAccessor(IQVCFConstStringList** ppList) override;
    QV_RESERVED_SLOT(3)
    QV_RESERVED_SLOT(4)
    QV_RESERVED_SLOT(5)
    QV_RESERVED_SLOT(6)
    QV_RESERVED_SLOT(9)
    QV_RESERVED_SLOT(10)

    STDMETHODIMP GetCount(long* plCount) override;
    // Valid indexes run from 0 to the count less one; -1 has no special meaning here.
    STDMETHODIMP GetItem(long lIndex, BSTR* pbstrItem) override;

private:
    std::vector<CComBSTR> m_items;
};
