// The class through which hosts and our own graph builders get the component's DirectShow filters.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/CustomFilterFactory.h"

class CQVPCCustomFilterFactory : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCCustomFilterFactory
{
public:
    BEGIN_COM_MAP(CQVPCCustomFilterFactory)
        COM_INTERFACE_ENTRY(IQVPCCustomFilterFactory)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pMarshaler)
    END_COM_MAP()

    HRESULT FinalConstruct();

    STDMETHODIMP CreateCustomFileWriterFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreateAudioSampleGrabberFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreateLogoFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreateAacAdtsPackagerFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreatePcmWavPackagerFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreateMediaDetectFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreateMultipleAudioSourceFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreateTVStreamSourceFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreateDemultiplexerFilter(IUnknown** ppFilter) override;
    STDMETHODIMP CreateAIFFPackagerFilter(IUnknown** ppFilter) override;

private:
    CComPtr<IUnknown> m_pMarshaler;
};
