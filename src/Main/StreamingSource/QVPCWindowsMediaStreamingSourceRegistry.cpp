#include "Main/StreamingSource/QVPCWindowsMediaStreamingSourceRegistry.h"

#include "Foundation/Uri/QVFUri.h"
#include "Media/MediaSourceHelpers.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

#include <map>
#include <memory>
#include <mutex>

namespace
{
struct SourceEntry
{
    CComGITPtr<IStream> m_pGITStream;
    CComBSTR m_bstrSource;
};

// An entry is shared, so that a fetch keeps it after letting go of the lock, even while its URI is unregistered.
std::recursive_mutex g_uriLock;
std::map<std::wstring, std::shared_ptr<const SourceEntry>> g_sources;
} // namespace

void CQVPCWindowsMediaStreamingSourceRegistry::FinalRelease()
{
    const std::scoped_lock lock(g_uriLock);
    while (!m_uris.empty())
        Unregister(m_uris.begin());
}

STDMETHODIMP CQVPCWindowsMediaStreamingSourceRegistry::RegisterStream(IStream* pStream, BSTR* pbstrUri)
{
    if (!pbstrUri)
        return E_POINTER;
    *pbstrUri = nullptr;
    return pStream ? RegisterUnderNewUri(pStream, nullptr, pbstrUri) : E_POINTER;
}

STDMETHODIMP CQVPCWindowsMediaStreamingSourceRegistry::RegisterSource(BSTR bstrSource, BSTR* pbstrUri)
{
    if (!pbstrUri)
        return E_POINTER;
    *pbstrUri = nullptr;
    return IsEmptyString(bstrSource) ? E_INVALIDARG : RegisterUnderNewUri(nullptr, bstrSource, pbstrUri);
}

STDMETHODIMP CQVPCWindowsMediaStreamingSourceRegistry::UnregisterUri(BSTR bstrUri)
try
{
    const std::scoped_lock lock(g_uriLock);
    const auto uri = m_uris.find(CComUtils::NullToEmpty(bstrUri));
    return uri != m_uris.end() ? Unregister(uri) : S_OK;
}
QV_CATCH_RETURN()

HRESULT CQVPCWindowsMediaStreamingSourceRegistry::RegisterUnderNewUri(IStream* pStream, BSTR bstrSource, BSTR* pbstrUri)
try
{
    GUID guid{};
    QV_RETURN_IF_FAILED(CoCreateGuid(&guid));
    const auto pUri = CreateUri(FormatToWString(L"%s://%s", GetUriScheme(), GuidToString(guid)).c_str());
    if (!pUri)
        return E_POINTER;

    CComBSTR bstrUri(pUri->m_strAbsoluteUri);
    const HRESULT hr = RegisterUri(pUri->m_strAbsoluteUri, pStream, bstrSource);
    if (SUCCEEDED(hr))
        *pbstrUri = bstrUri.Detach();
    return hr;
}
QV_CATCH_RETURN()

HRESULT CQVPCWindowsMediaStreamingSourceRegistry::RegisterUri(const std::wstring& uri, IStream* pStream,
                                                              BSTR bstrSource)
{
    const std::scoped_lock lock(g_uriLock);
    auto pSource = std::make_shared<SourceEntry>(SourceEntry{{}, bstrSource});
    SourceEntry& source = *pSource;
    QV_RETURN_IF_FAILED(source.m_pGITStream.Attach(pStream));
    QV_RETURN_IF_FAILED(AddRefRegistryKey());
    m_uris.insert(uri);
    g_sources.insert_or_assign(uri, std::move(pSource));
    return S_OK;
}

HRESULT CQVPCWindowsMediaStreamingSourceRegistry::Unregister(std::set<std::wstring>::iterator uri)
{
    const auto source = g_sources.extract(m_uris.extract(uri).value());
    return ReleaseRegistryKey();
}

// The stream is fetched and opened without the lock: the fetch of a stream that lives in a single-threaded apartment
// needs that apartment's thread, which may itself be waiting for the lock to register or unregister a URI.
HRESULT CQVPCWindowsMediaStreamingSourceRegistry::CreateStreamForUri(const wchar_t* url, IStream** ppStream)
{
    std::shared_ptr<const SourceEntry> pSource;
    {
        const std::scoped_lock lock(g_uriLock);
        const auto entry = url ? g_sources.find(url) : g_sources.end();
        if (entry == g_sources.end())
            return E_FAIL;
        pSource = entry->second;
    }

    const SourceEntry& source = *pSource;
    if (source.m_pGITStream)
        return source.m_pGITStream.CopyTo(ppStream);

    const auto pUri = CreateUri(source.m_bstrSource.m_str);
    const bool bLocal = pUri && pUri->m_bIsFile;
    return MediaSource::GetFileStream(bLocal ? pUri->m_strLocalPath : source.m_bstrSource.m_str, bLocal, ppStream);
}

// The flag tells the runtime whether the scheme is ours; for any other it goes on looking.
STDAPI WMCreateStreamForURL(LPCWSTR url, BOOL* pbOwnStream, IStream** ppStream)
try
{
    using Registry = CQVPCWindowsMediaStreamingSourceRegistry;
    if (pbOwnStream)
        *pbOwnStream = FALSE;
    if (ppStream)
        *ppStream = nullptr;
    if (!pbOwnStream || !ppStream)
        return E_POINTER;
    if (IsEmptyString(url))
        return E_INVALIDARG;
    if (_wcsnicmp(url, Registry::GetUriScheme(), wcslen(Registry::GetUriScheme())) != 0)
        return S_OK;

    *pbOwnStream = TRUE;
    CComPtr<IStream> pStream;
    QV_RETURN_IF_FAILED(Registry::CreateStreamForUri(url, &pStream));
    QV_RETURN_IF_NULL(pStream);
    pStream->Seek({}, STREAM_SEEK_SET, nullptr);
    return pStream.CopyTo(ppStream);
}
QV_CATCH_RETURN()
