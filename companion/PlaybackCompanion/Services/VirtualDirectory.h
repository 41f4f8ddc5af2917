// A directory whose entries are URIs that its owner has put there, and its factory.
#pragma once

#include "Outside/DataService.h"
#include "Services/Service.h"

// Owners fill it through IQVDSVirtualDirectory, and readers look entries up through IQVDSDirectory
// on the same object. Entries are never removed or changed once added.
class CVirtualDirectory : public CFreeThreadedObject, public IQVDSVirtualDirectory, public IQVDSDirectory
{
public:
    BEGIN_COM_MAP(CVirtualDirectory)
        COM_INTERFACE_ENTRY(IQVDSVirtualDirectory)
        COM_INTERFACE_ENTRY(IQVDSDirectory)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    STDMETHODIMP AppendChildWithId(IQVDSVirtualDirectoryItem* pItem, BSTR bstrName, BSTR bstrEntryId) override;
    // An unknown id gives QV_E_NOT_FOUND; otherwise the result is that of opening the entry's URI.
    STDMETHODIMP GetAccessorForId(BSTR bstrEntryId, BSTR bstrAccessorId, VARIANT* pvAccessor) override;
    QV_RESERVED_SLOT(3)
    QV_RESERVED_SLOT(4)
    QV_RESERVED_SLOT(5)
    QV_RESERVED_SLOT(6)

private:
    // Guarded by the object's lock.
    std::map<std::wstring, std::wstring, std::less<>> m_uris; // By entry id.
};

// Makes the two things that go together: empty directories, and the items to append to them. It
// has no state of its own.
class CVirtualDirectoryFactory : public CFreeThreadedObject, public IQVDSVirtualDirectoryFactory
{
public:
    BEGIN_COM_MAP(CVirtualDirectoryFactory)
        COM_INTERFACE_ENTRY(IQVDSVirtualDirectoryFactory)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    STDMETHODIMP CreateVirtualDirectoryItemFromUri(BSTR bstrUri, IQVDSVirtualDirectoryItem** ppItem) override;
    // Each call gives a new, empty directory.
    STDMETHODIMP CreateVirtualDirectory(IQVDSVirtualDirectory** ppDirectory) override;
    QV_RESERVED_SLOT(3)
    QV_RESERVED_SLOT(4)
    QV_RESERVED_SLOT(5)
    QV_RESERVED_SLOT(6)
    QV_RESERVED_SLOT(7)
    QV_RESERVED_SLOT(8)
};
