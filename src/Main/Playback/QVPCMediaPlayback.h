// The playback object for hosts that describe source and target with strings. Its choice of a content handler is in
// ContentHandlerChoice.cpp.
#pragma once

#include "Main/Playback/FactoryRegistry.h"
#include "Main/Playback/PlaybackObjectBase.h"

#include <functional>

class CQVPCGenericSource;

class CQVPCMediaPlayback : public CPlaybackObjectBase, public IQVPCMediaPlayback2, public IQVPCSetupHolderRegistry
{
public:
    BEGIN_COM_MAP(CQVPCMediaPlayback)
        COM_INTERFACE_ENTRY(IQVPCContentHandlerFactoryRegistry)
        COM_INTERFACE_ENTRY(IQVPCMediaPlayback)
        COM_INTERFACE_ENTRY(IQVPCMediaPlayback2)
        COM_INTERFACE_ENTRY(IQVPCSettingsAccessorRegistry)
        COM_INTERFACE_ENTRY(IQVPCSetupHolderRegistry)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease();

    // IQVPCMediaPlayback
    STDMETHODIMP Shutdown() override;
    STDMETHODIMP TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType, BSTR bstrSourceType, BSTR bstrOutputType,
                                          VARIANT_BOOL* pbCanCreate) override;
    STDMETHODIMP CreateContentHandler(BSTR bstrURI, BSTR bstrMediaType, BSTR bstrSourceType,
                                      BSTR bstrOutputType) override;
    STDMETHODIMP HasContentHandler(VARIANT_BOOL* pbHasContentHandler) override;
    STDMETHODIMP RemoveContentHandler() override;
    STDMETHODIMP GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs) override;
    STDMETHODIMP GetAvailableSourceTypesForURI(BSTR bstrURI, IQVCFConstStringList** ppSourceTypes) override;
    STDMETHODIMP RequestSetupInterface(REFIID riid, void** ppSetup) override;
    STDMETHODIMP RequestSetupInterfaceByString(BSTR bstrIid, IUnknown** ppSetup) override;
    STDMETHODIMP EndSetup() override;
    STDMETHODIMP RequestSettingsInterface(REFIID riid, void** ppSettings) override;
    STDMETHODIMP RequestSettingsInterfaceByString(BSTR bstrIid, IUnknown** ppSettings) override;
    STDMETHODIMP UpdateSettings() override;
    STDMETHODIMP RequestRuntimeControlInterface(REFIID riid, void** ppRuntimeControl) override;
    STDMETHODIMP RequestRuntimeControlInterfaceByString(BSTR bstrIid, IUnknown** ppRuntimeControl) override;
    STDMETHODIMP InterfaceSupported(REFIID riid, VARIANT_BOOL* pbSupported) override;
    STDMETHODIMP InterfaceSupportedByString(BSTR bstrIid, VARIANT_BOOL* pbSupported) override;

    // IQVPCMediaPlayback2
    STDMETHODIMP TestCreateContentHandler2(IQVDSDirectory* pDirectory, BSTR bstrEntryId, BSTR bstrMediaType,
                                           BSTR bstrSourceType, BSTR bstrOutputType,
                                           VARIANT_BOOL* pbCanCreate) override;
    STDMETHODIMP CreateContentHandler2(IQVDSDirectory* pDirectory, BSTR bstrEntryId, BSTR bstrMediaType,
                                       BSTR bstrSourceType, BSTR bstrOutputType) override;

    // IQVPCContentHandlerFactoryRegistry
    STDMETHODIMP RegisterContentHandlerFactory(IQVPCContentHandlerFactory* pFactory, long lFlags,
                                               long* plCookie) override;
    STDMETHODIMP UnregisterContentHandlerFactory(long lCookie) override;

    // IQVPCSettingsAccessorRegistry
    STDMETHODIMP GetSettingsAccessor(REFIID riid, void** ppSettingsAccessor) override;
    STDMETHODIMP GetSettingsContainer(ISharedSettingsContainer** ppSettingsContainer) override;

    // IQVPCSetupHolderRegistry
    STDMETHODIMP GetSetupInterface(REFIID riid, void** ppSetup) override;
    STDMETHODIMP RegisterSetupHolder(REFIID riid, IQVPCSetupHolder* pHolder) override;
    STDMETHODIMP UnregisterSetupHolder(REFIID riid) override;

private:
    using ListRequest = std::function<HRESULT(IQVPCContentHandlerFactory&, IQVCFConstStringList**)>;
    using InterfaceRequest = HRESULT (STDMETHODCALLTYPE CQVPCMediaPlayback::*)(REFIID, void**);

    template <class Holder>
    void CreateSetupHolder();
    HRESULT InternalUpdateSettings() override;
    HRESULT RequestByString(InterfaceRequest request, BSTR bstrIid, IUnknown** ppInterface);
    HRESULT CreateHandlerFor(const std::function<HRESULT(CQVPCGenericSource&)>& fillSource, BSTR bstrOutputType);
    HRESULT CollectFromFactories(const ListRequest& request, IQVCFConstStringList** ppList) const;

    CFactoryRegistry<IQVPCContentHandlerFactory> m_factories;
    CInterfaceRegistry<IQVPCSetupHolder> m_setupHolders;
    CComPtr<ISharedSettingsContainer> m_pSettingsContainer; // Guarded by the object's lock.
};
