// The playback object for hosts that make the source and target objects themselves.
#pragma once

#include "Main/Playback/FactoryRegistry.h"
#include "Main/Playback/PlaybackObjectBase.h"
#include "RuntimeLogger/LoggedMember.h"

class CQVPCAdvancedMediaPlayback : public CPlaybackObjectBase, public IQVPCAdvancedMediaPlayback
{
public:
    BEGIN_COM_MAP(CQVPCAdvancedMediaPlayback)
        COM_INTERFACE_ENTRY(IQVPCAdvancedMediaPlayback)
        COM_INTERFACE_ENTRY(IQVPCSettingsAccessorRegistry)
        COM_INTERFACE_ENTRY(IQVPCContentHandlerFactoryRegistry)
    END_COM_MAP()

    HRESULT FinalConstruct();
    void FinalRelease() { Shutdown(); }

    // IQVPCAdvancedMediaPlayback
    STDMETHODIMP Shutdown() override;
    STDMETHODIMP TestCreateContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget,
                                          QVPC_MEDIAPLAYBACK_RESULT* peResult) override;
    STDMETHODIMP CreateContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    STDMETHODIMP TestContinueWithSource(IQVPCMediaSource* pSource, QVPC_MEDIAPLAYBACK_RESULT* peResult) override;
    STDMETHODIMP ContinueWithSource(IQVPCMediaSource* pSource) override;
    STDMETHODIMP HasContentHandler(VARIANT_BOOL* pbHasContentHandler) override;
    STDMETHODIMP RemoveContentHandler() override;
    STDMETHODIMP RequestSetupInterface(IID iid, VARIANT* pSetup) override;
    STDMETHODIMP EndSetup() override;
    STDMETHODIMP RequestSettingsInterface(IID iid, VARIANT* pSettings) override;
    STDMETHODIMP RequestRuntimeControlInterface(IID iid, VARIANT* pRuntimeControl) override;
    STDMETHODIMP IsInterfaceSupported(IID iid, VARIANT_BOOL* pbSupported) override;

    // IQVPCContentHandlerFactoryRegistry
    STDMETHODIMP RegisterContentHandlerFactory(IQVPCContentHandlerFactory* pFactory, long lFlags,
                                               long* plCookie) override;
    STDMETHODIMP UnregisterContentHandlerFactory(long lCookie) override;

    // IQVPCSettingsAccessorRegistry
    STDMETHODIMP GetSettingsAccessor(REFIID riid, void** ppSettingsAccessor) override;
    STDMETHODIMP GetSettingsContainer(ISharedSettingsContainer** ppSettingsContainer) override;

private:
    HRESULT InternalUpdateSettings() override;

    CFactoryRegistry<IQVPCAdvancedContentHandlerFactory> m_factories;
    QVRuntimeLogger::LoggedMember<long> m_lifetime{0,    L"", QVRuntimeLogger::Severity::Info, kLogCategory,
                                                   this, L"CQVPCAdvancedMediaPlayback"};
};
