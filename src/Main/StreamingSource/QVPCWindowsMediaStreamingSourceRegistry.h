// Gives a host's stream, file or URL a private URI, which the Windows Media Format runtime opens through the exported
// WMCreateStreamForURL. One process-wide lock guards the URIs of all objects; the cross-process lock comes after it, and
// a stream is fetched or opened without either.
#pragma once

#include "Main/StreamingSource/SchemeRegistration.h"
#include "Public/StreamingSourceRegistry.h"

#include <set>
#include <string>

class CQVPCWindowsMediaStreamingSourceRegistry : public CComObjectRootEx<CComMultiThreadModel>,
                                                 public IQVPCWindowsMediaStreamingSourceRegistry,
                                                 private CSchemeRegistration
{
public:
    BEGIN_COM_MAP(CQVPCWindowsMediaStreamingSourceRegistry)
        COM_INTERFACE_ENTRY(IQVPCWindowsMediaStreamingSourceRegistry)
    END_COM_MAP()

    void FinalRelease();

    static const wchar_t* GetUriScheme() { return kStreamingScheme; }
    static HRESULT CreateStreamForUri(const wchar_t* url, IStream** ppStream);

    STDMETHODIMP RegisterStream(IStream* pStream, BSTR* pbstrUri) override;
    STDMETHODIMP RegisterSource(BSTR bstrSource, BSTR* pbstrUri) override;
    STDMETHODIMP UnregisterUri(BSTR bstrUri) override;

private:
    HRESULT RegisterUnderNewUri(IStream* pStream, BSTR bstrSource, BSTR* pbstrUri);
    HRESULT RegisterUri(const std::wstring& uri, IStream* pStream, BSTR bstrSource);
    HRESULT Unregister(std::set<std::wstring>::iterator uri);

    std::set<std::wstring> m_uris;
};
