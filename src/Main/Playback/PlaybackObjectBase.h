// What the two playback objects share: the current content handler, and the settings accessors whose changes reach it.
//
// Any thread may call. m_handlerLock guards only the pointer and the set: the handler is never called or released under
// it, because its Shutdown waits for a signal that the host may be answering with a call to this object.
#pragma once

#include "Main/Playback/InterfaceRegistry.h"
#include "Public/ContentHandlerFactory.h"
#include "Public/SettingsAccessorRegistry.h"
#include "Settings/SettingsAccessors.h"

#include <set>
#include <vector>

class CPlaybackObjectBase : public CComObjectRootEx<CComMultiThreadModel>,
                            public IQVPCSettingsAccessorRegistry,
                            public IQVPCContentHandlerFactoryRegistry
{
public:
    STDMETHODIMP RegisterSettingsAccessor(REFIID riid, IUnknown* pSettingsAccessor) override;
    STDMETHODIMP UnregisterSettingsAccessor(REFIID riid) override;

protected:
    // Registers the accessors and connects their changes to InternalUpdateSettings.
    void CreateSettingsAccessors();
    void DisconnectSettingsCallbacks();
    virtual HRESULT InternalUpdateSettings() = 0;
    HRESULT PushSettingsToHandler();

    // S_FALSE with the accessor when no handler reads it.
    HRESULT RequestSettingsAccessor(REFIID riid, void** ppSettings);

    CComPtr<IQVPCAdvancedContentHandler> CurrentHandler() const;
    // The handler before it is released without a Shutdown.
    void InstallHandler(CComPtr<IQVPCAdvancedContentHandler> pHandler);
    HRESULT RemoveHandler();
    HRESULT HasHandler(VARIANT_BOOL* pbHasHandler) const;
    bool HandlerSupports(REFIID riid) const;

    // True once for each interface and handler, so that a host that polls does not flood the log.
    bool IsFirstReportOf(REFIID riid);

    CInterfaceRegistry<IUnknown> m_settingsAccessors;

private:
    HRESULT OnSettingsChanged(const SettingValue& oldValue, const SettingValue& newValue);

    mutable std::mutex m_handlerLock;
    CComPtr<IQVPCAdvancedContentHandler> m_pCurrentContentHandler;
    std::set<IID, GuidLess> m_reportedUnavailable;
    std::vector<std::shared_ptr<CSettingsCallbackRegistration>> m_settingsCallbacks;
};
