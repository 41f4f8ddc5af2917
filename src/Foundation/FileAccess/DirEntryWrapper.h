// One entry of a directory of the data service, with its accessors, its stream and its URIs.
#pragma once

#include "Foundation/FileAccess/FileAccess.h"
#include "Foundation/FileAccess/VariantInterface.h"
#include "Platform/Com/Com.h"
#include "RuntimeLogger/StringManager.h"

namespace FileAccess
{

// Not a COM object, but counted like one, so that a CComPtr can hold it. Any thread may ask for accessors; only one at
// a time for the compatible URI.
class CDirEntryWrapper final
{
public:
    // The creators write the out pointer only on success.
    static HRESULT CreateFromEntry(IQVDSDirectory* pDirectory, const wchar_t* wszEntryId, CDirEntryWrapper** ppObj);
    static HRESULT CreateFromURI(const wchar_t* wszUri, CDirEntryWrapper** ppObj);

    ULONG AddRef() { return ++m_references; }
    ULONG Release();

    HRESULT GetAccessor(const wchar_t* wszAccessorId, VARIANT* pAccessor);

    template <class Interface>
    HRESULT GetAccessor(const wchar_t* wszAccessorId, Interface** ppAccessor)
    {
        if (!ppAccessor)
            return E_POINTER;
        *ppAccessor = nullptr;
        CComVariant accessor;
        const HRESULT hr = GetAccessor(wszAccessorId, &accessor);
        return FAILED(hr) ? hr : CopyVariantToComPointer(accessor, ppAccessor);
    }

    HRESULT GetCreateStreamAccessor(const wchar_t* id, IQVDSCreateStream** pp) { return GetAccessor(id, pp); }
    HRESULT GetSourceInfoAccessor(const wchar_t* id, IQVDSSourceInfo** pp) { return GetAccessor(id, pp); }
    HRESULT GetObjectMetaDataAccessor(const wchar_t* id, IQVDSGetObjectMetaData2** pp) { return GetAccessor(id, pp); }

    HRESULT CreateStream(IStream** ppStream);

    // These three give an empty text when there is none to be had.
    CStringManager<CP_UTF8> GetUri();
    // The URI that the entry's metadata names as the original one, or else the entry's own.
    CStringManager<CP_UTF8> GetCompatibleUri();
    // Empty unless the compatible URI is a file URL.
    CStringManager<CP_ACP> GetCompatibleLocalPath();

private:
    CDirEntryWrapper(IQVDSDirectory* pDirectory, const wchar_t* wszEntryId);
    ~CDirEntryWrapper() = default;

    HRESULT AskForUri(CComBSTR& bstrUri);
    HRESULT AskForOriginalUri(std::wstring& uri);

    std::atomic<ULONG> m_references = 0;
    const CComPtr<IQVDSDirectory> m_pDirectory; // Never null: even a bare URI is given a directory.
    CStringManager<CP_UTF8> m_strUri;           // Empty unless the wrapper was made from a URI.
    const CStringManager<CP_UTF8> m_strEntryId;
    CStringManager<CP_UTF8> m_strCompatibleUri;
};

} // namespace FileAccess
