// The class through which a host makes media sources.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/MediaSource.h"

// Has no fields, so calls from several threads share no state here and the methods need no lock.
// Sources leave as IQVPCMediaSource; the caller does not see the concrete class.
class CQVPCMediaSourceFactory : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCMediaSourceFactory
{
public:
    // An interface added to the bases needs an entry here too, or QueryInterface will not find it.
    BEGIN_COM_MAP(CQVPCMediaSourceFactory)
        COM_INTERFACE_ENTRY(IQVPCMediaSourceFactory)
    END_COM_MAP()

    STDMETHODIMP CreateFileSource(BSTR bstrUri, IQVPCMediaSource** ppSource) override;
    STDMETHODIMP CreateStreamSource(IStream* pStream, IQVPCMediaSource** ppSource) override;
    STDMETHODIMP CreateEntrySource(IQVDSDirectory* pDirectory, BSTR bstrEntryId, IQVPCMediaSource** ppSource) override;
    STDMETHODIMP CreateTVStreamSource(IQVPCMediaSource** ppSource) override;
    STDMETHODIMP CreateDiscSource(BSTR bstrUri, VARIANT varFormatDetector, IQVPCMediaSource** ppSource) override;
    STDMETHODIMP CreateEmptySource(IQVPCMediaSource** ppSource) override;
    STDMETHODIMP CreateTimelineSource(VARIANT varTimeline, IQVPCMediaSource** ppSource) override;
};
