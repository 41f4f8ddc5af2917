/*
 * Carries strings between vectors and COM string lists, where the const list is an accessor taken
 * from a writable one and reading goes by count and index; the first failed call ends the work.
 */
#include "Foundation/Collections/StringList.h"

#include "Platform/Com/Com.h"
#include "RuntimeLogger/Log.h"

HRESULT CreateStringList(const std::vector<std::wstring>& items, IQVCFStringList** ppList)
try
{
    QV_RETURN_IF_NULL_OUT(ppList);
    *ppList = nullptr;

    CComPtr<IQVCFStringList> pStringList;
    QV_RETURN_IF_FAILED(pStringList.CoCreateInstance(__uuidof(QVCFStringList)));
    for (const std::wstring& item : items)
        QV_RETURN_IF_FAILED(pStringList->Add(CComBSTR(item)));
    // The out pointer is set only here, once every item is in, so a failed Add leaves it null.
    return pStringList.CopyTo(ppList);
}
QV_CATCH_RETURN()

HRESULT CreateConstStringList(const std::vector<std::wstring>& items, IQVCFConstStringList** ppList)
{
    QV_RETURN_IF_NULL_OUT(ppList);
    *ppList = nullptr;

    CComPtr<IQVCFStringList> pStringList;
    if (const HRESULT hr = CreateStringList(items, &pStringList); FAILED(hr))
        return hr;
    return QV_LOG_IF_FAILED(pStringList->GetConstAccessor(ppList));
}

HRESULT ReadStringList(IQVCFConstStringList* pList, std::vector<std::wstring>& items)
try
{
    QV_RETURN_IF_NULL(pList);

    long lCount = 0;
    QV_RETURN_IF_FAILED(pList->GetCount(&lCount));
    for (long lIndex = 0; lIndex < lCount; ++lIndex)
    {
        CComBSTR bstrItem;
        QV_RETURN_IF_FAILED(pList->GetItem(lIndex, &bstrItem));
        // Items appended before a later GetItem fails stay in the vector.
        items.emplace_back(bstrItem.View());
    }
    return S_OK;
}
QV_CATCH_RETURN()
