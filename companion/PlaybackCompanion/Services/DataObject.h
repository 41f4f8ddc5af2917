// The data service for local files and folders. Of any other URI it knows nothing but the URI itself.
#pragma once

#include "ContentDetection/ContentProperties.h"
#include "Outside/DataService.h"
#include "Services/Service.h"

// Hands out the named accessor of the object that a URI or a plain path names.
HRESULT OpenAccessor(const wchar_t* uri, BSTR bstrAccessorId, VARIANT* pvAccessor);

class CUriAccessFactory : public CFreeThreadedObject, public IQVDSUriAccessFactory
{
public:
    BEGIN_COM_MAP(CUriAccessFactory)
        COM_INTERFACE_ENTRY(IQVDSUriAccessFactory)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    STDMETHODIMP OpenUriAs(BSTR bstrUri, BSTR bstrAccessorId, VARIANT* pvAccessor) override;
};

// One object is all of its accessors.
class CDataObject : public CFreeThreadedObject,
                    public IQVDSSourceInfo,
                    public IQVDSBasicInfo,
                    public IQVDSCreateStream,
                    public IQVDSDirectory,
                    public IQVDSGetObjectMediaType,
                    public IQVDSGetObjectMetaData,
                    public IQVDSGetObjectMetaData2,
                    public IQVDSGetParentInfoForUri,
                    public IQVDSVirtualDirectoryItem
{
public:
    BEGIN_COM_MAP(CDataObject)
        COM_INTERFACE_ENTRY(IQVDSSourceInfo)
        COM_INTERFACE_ENTRY(IQVDSBasicInfo)
        COM_INTERFACE_ENTRY(IQVDSCreateStream)
        COM_INTERFACE_ENTRY(IQVDSDirectory)
        COM_INTERFACE_ENTRY(IQVDSGetObjectMediaType)
        COM_INTERFACE_ENTRY(IQVDSGetObjectMetaData)
        COM_INTERFACE_ENTRY(IQVDSGetObjectMetaData2)
        COM_INTERFACE_ENTRY(IQVDSGetParentInfoForUri)
        COM_INTERFACE_ENTRY(IQVDSVirtualDirectoryItem)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    explicit CDataObject(const wchar_t* uri);

    // Fails when the object does not exist or has no such accessor.
    HRESULT CheckAccessor(std::wstring_view accessorId) const;

    STDMETHODIMP GetUri(BSTR* pbstrUri) override;
    STDMETHODIMP GetFileSize(LONGLONG* pllSize) override;
    STDMETHODIMP CreateStreamEx(DWORD dwAccess, DWORD dwSharing, IStream** ppStream) override;
    STDMETHODIMP CreateStreamEx2(DWORD dwCaching, IStream** ppStream) override;
    // An entry id is a file name. The empty one stands for the folder itself.
    STDMETHODIMP GetAccessorForId(BSTR bstrEntryId, BSTR bstrAccessorId, VARIANT* pvAccessor) override;
    STDMETHODIMP GetObjectMediaType(DWORD dwFlags, BSTR* pbstrMediaType) override;
    STDMETHODIMP GetObjectMetaData(DWORD dwFlags, IQVDSMetaData** ppMetaData) override;
    STDMETHODIMP GetObjectMetaData(DWORD dwFlags, IQVCFConstStringList* pWantedKeys,
                                   IQVDSMetaData** ppMetaData) override;
    STDMETHODIMP GetParentDirectory(IQVDSDirectory** ppDirectory) override;
    STDMETHODIMP GetEntryId(BSTR* pbstrEntryId) override;
    QV_RESERVED_SLOT(3)
    QV_RESERVED_SLOT(4)

private:
    HRESULT ReadProperties(ContentProperties& content);
    size_t NameStart() const;

    // Neither changes after construction.
    std::wstring m_path; // Absolute; ends in a separator only for a root. Empty unless the object is local.
    std::wstring m_uri;
};
