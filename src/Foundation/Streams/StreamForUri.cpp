#include "Foundation/Streams/StreamForUri.h"

#include "Foundation/FileAccess/VariantInterface.h"
#include "Foundation/Uri/QVFUri.h"
#include "Outside/DataService.h"
#include "Outside/Ids/DataService.h"
#include "RuntimeLogger/StringManager.h"

namespace
{

template <class Accessor>
HRESULT OpenThrough(const VARIANT& accessor, DWORD mode, IStream** ppStream)
{
    CComPtr<Accessor> pAccessor;
    if (const HRESULT hr = CopyVariantToComPointer(accessor, &pAccessor); FAILED(hr))
        return hr;

    const auto when = [mode](DWORD bit, DWORD value) { return mode & bit ? value : 0; };
    return pAccessor->CreateStreamEx(
        when(QVF_STREAM_READ, QVDS_ACCESS_READ) | when(QVF_STREAM_WRITE, QVDS_ACCESS_WRITE),
        when(QVF_STREAM_SHARE_READ, QVDS_SHARE_READ) | when(QVF_STREAM_SHARE_WRITE, QVDS_SHARE_WRITE), ppStream);
}

} // namespace

HRESULT CreateStreamForUri(const wchar_t* uri, DWORD mode, IStream** ppStream, IUnknown* pFactory, IUnknown** ppFactory)
try
{
    if (!ppStream)
        return E_POINTER;
    *ppStream = nullptr;
    if (IsEmptyString(uri) || !HasStreamAccess(mode))
        return E_INVALIDARG;

    if (const std::wstring path = LocalPathOfUri(uri); !path.empty())
        return CreateLocalFileStream(path.c_str(), mode, ppStream);

    CComQIPtr<IQVDSUriAccessFactory> pUriAccess(pFactory);
    if (const HRESULT hr = pUriAccess ? S_OK : pUriAccess.CoCreateInstance(CLSID_QVDSUriAccessFactory); FAILED(hr))
        return hr;
    if (ppFactory)
        pUriAccess.QueryInterface(ppFactory);

    CComVariant accessor;
    if (const HRESULT hr = pUriAccess->OpenUriAs(CComBSTR(uri), CComBSTR(QVDS_ACCESSOR_CREATESTREAM), &accessor);
        FAILED(hr))
        return hr;
    return mode & QVF_STREAM_WRITE ? OpenThrough<IQVDSCreateWritableStream>(accessor, mode, ppStream)
                                   : OpenThrough<IQVDSCreateStream>(accessor, mode, ppStream);
}
QV_CATCH_RETURN()
