/*
 * A directory entry is only a URI under an id. Appending asks the item for its URI and then
 * forgets the item; a request for an accessor opens that URI afresh through OpenAccessor.
 */
#include "Services/VirtualDirectory.h"

#include "Services/DataObject.h"

STDMETHODIMP CVirtualDirectory::AppendChildWithId(IQVDSVirtualDirectoryItem* pItem, BSTR, BSTR bstrEntryId)
try
{
    const CComQIPtr<IQVDSSourceInfo> pSourceInfo(pItem);
    QV_RETURN_IF_FALSE(pSourceInfo, E_INVALIDARG);
    CComBSTR bstrUri;
    QV_RETURN_IF_FAILED(pSourceInfo->GetUri(&bstrUri));

    const ObjectLock lock(this);
    // The first entry under an id stays: a second one is refused and does not replace it.
    return m_uris.emplace(BstrView(bstrEntryId), bstrUri.View()).second ? S_OK : QV_E_ALREADY_EXISTS;
}
QV_CATCH_RETURN()

STDMETHODIMP CVirtualDirectory::GetAccessorForId(BSTR bstrEntryId, BSTR bstrAccessorId, VARIANT* pvAccessor)
{
    QV_CLEAR_OUT(pvAccessor);
    const ObjectLock lock(this);
    const auto entry = m_uris.find(BstrView(bstrEntryId));
    QV_RETURN_IF_FALSE(entry != m_uris.end(), QV_E_NOT_FOUND);
    return OpenAccessor(entry->second.c_str(), bstrAccessorId, pvAccessor);
}

STDMETHODIMP CVirtualDirectoryFactory::CreateVirtualDirectoryItemFromUri(BSTR bstrUri,
                                                                         IQVDSVirtualDirectoryItem** ppItem)
{
    QV_CLEAR_OUT(ppItem);
    // Only emptiness is checked here. Whether the object exists does not matter until an accessor
    // is asked for.
    QV_RETURN_IF_FALSE(!IsEmptyString(bstrUri), E_INVALIDARG);
    return CreateComObjectAs<CDataObject>(ppItem, bstrUri);
}

STDMETHODIMP CVirtualDirectoryFactory::CreateVirtualDirectory(IQVDSVirtualDirectory** ppDirectory)
{
    return CreateComObjectAs<CVirtualDirectory>(ppDirectory);
}
