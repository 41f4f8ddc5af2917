// Watches the source-graph builder at work: refuses filters that the flags exclude, and configures known decoders.
#pragma once

#include "Helper/Graph/FilterConfigurationCallback.h"
#include "Outside/SourceGraphBuilder.h"

namespace DirectShowHelper
{
// Never changes, so the builder may call it on any thread.
class CDSSrchBuilderCallbacks : public CComObjectRootEx<CComMultiThreadModel>, public IKyConfigurationCallbacks
{
public:
    // The callback may be null.
    static HRESULT CreateDSSrchBuilderCallbacks(IFilterConfigurationCallback* pCallback, LONG lZoltVideoDecoderFlags,
                                                LONG lZoltAudioDecoderFlags, IKyConfigurationCallbacks** ppCallbacks);

    BEGIN_COM_MAP(CDSSrchBuilderCallbacks)
        COM_INTERFACE_ENTRY(IKyConfigurationCallbacks)
    END_COM_MAP()

    // IKyConfigurationCallbacks
    STDMETHODIMP BeforeFilterAdded(const CLSID* pClsid) override;
    STDMETHODIMP AfterFilterAdded(const CLSID* pClsid, IBaseFilter* pFilter) override;
    STDMETHODIMP AfterFilterConnected(const CLSID* pClsid, IBaseFilter* pFilter, IUnknown* pReserved) override;
    STDMETHODIMP Reserved4(void*, void*, void*) override { return S_OK; }
    STDMETHODIMP Reserved5(void*, void*) override { return S_OK; }

protected:
    CDSSrchBuilderCallbacks(IFilterConfigurationCallback* pCallback, LONG lZoltVideoDecoderFlags,
                            LONG lZoltAudioDecoderFlags);

private:
    void ConfigureDecoder(REFCLSID clsid, IBaseFilter* pFilter) const;

    IFilterConfigurationCallback* const m_pCallback;
    const LONG m_lZoltVideoDecoderFlags;
    const LONG m_lZoltAudioDecoderFlags;
};
} // namespace DirectShowHelper
