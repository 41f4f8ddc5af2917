#include "Main/Playback/PlaybackObjectBase.h"

#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/Log.h"

STDMETHODIMP CPlaybackObjectBase::RegisterSettingsAccessor(REFIID riid, IUnknown* pSettingsAccessor)
{
    QV_PROFILE_METHOD();
    return m_settingsAccessors.Register(riid, pSettingsAccessor);
}

STDMETHODIMP CPlaybackObjectBase::UnregisterSettingsAccessor(REFIID riid)
{
    QV_PROFILE_METHOD();
    if (m_settingsAccessors.Unregister(riid))
        return S_OK;
    QV_LOG_TRACE(L"tried to unregister a settingsaccessor that is not present");
    return E_FAIL;
}

void CPlaybackObjectBase::CreateSettingsAccessors()
{
    RegisterSettingsAccessors(*this);
    for (const auto& [iid, pAccessor] : m_settingsAccessors.All())
    {
        m_settingsCallbacks.push_back(
            ConnectSettingsCallback(pAccessor, [this](const auto&, const auto& oldValue, const auto& newValue) {
                return OnSettingsChanged(oldValue, newValue);
            }));
    }
}

void CPlaybackObjectBase::DisconnectSettingsCallbacks()
{
    // Disconnecting waits for a callback in progress, which takes the lock.
    std::unique_lock lock(m_handlerLock);
    const auto callbacks = std::move(m_settingsCallbacks);
    lock.unlock();
}

HRESULT CPlaybackObjectBase::OnSettingsChanged(const SettingValue& oldValue, const SettingValue& newValue)
{
    return oldValue == newValue ? S_OK : InternalUpdateSettings();
}

HRESULT CPlaybackObjectBase::PushSettingsToHandler()
{
    const auto pHandler = CurrentHandler();
    return pHandler ? pHandler->UpdateSettings(this) : S_OK;
}

HRESULT CPlaybackObjectBase::RequestSettingsAccessor(REFIID riid, void** ppSettings)
{
    const auto pHandler = CurrentHandler();
    const bool bRead = pHandler && SUCCEEDED(pHandler->IsInterfaceSupported(riid));

    const HRESULT hr = GetSettingsAccessor(riid, ppSettings);
    if (SUCCEEDED(hr))
        return bRead ? S_OK : S_FALSE;
    if (IsFirstReportOf(riid))
        QV_LOG_INFO(L"settings interface %s not available", QVRuntimeLogger::DescribeGuid(riid));
    return hr;
}

CComPtr<IQVPCAdvancedContentHandler> CPlaybackObjectBase::CurrentHandler() const
{
    const std::scoped_lock lock(m_handlerLock);
    return m_pCurrentContentHandler;
}

void CPlaybackObjectBase::InstallHandler(CComPtr<IQVPCAdvancedContentHandler> pHandler)
{
    const std::scoped_lock lock(m_handlerLock);
    m_reportedUnavailable.clear();
    std::swap(m_pCurrentContentHandler, pHandler);
}

HRESULT CPlaybackObjectBase::RemoveHandler()
{
    std::unique_lock lock(m_handlerLock);
    const auto pHandler = std::move(m_pCurrentContentHandler);
    lock.unlock();

    if (!pHandler)
        return QVPC_E_NO_CONTENT_HANDLER;
    pHandler->Shutdown();
    return S_OK;
}

HRESULT CPlaybackObjectBase::HasHandler(VARIANT_BOOL* pbHasHandler) const
{
    if (!pbHasHandler)
        return E_POINTER;
    *pbHasHandler = ToVariantBool(CurrentHandler());
    return S_OK;
}

bool CPlaybackObjectBase::HandlerSupports(REFIID riid) const
{
    const auto pHandler = CurrentHandler();
    if (!pHandler)
        return false;

    CComPtr<IUnknown> pUnused;
    const bool bSettings = SUCCEEDED(pHandler->IsInterfaceSupported(riid));
    const bool bSetup = SUCCEEDED(pHandler->GetSetupInterface(riid, &pUnused));
    const bool bRuntimeControl = SUCCEEDED(pHandler->GetRuntimeControlInterface(riid, &pUnused));
    return bSettings || bSetup || bRuntimeControl;
}

bool CPlaybackObjectBase::IsFirstReportOf(REFIID riid)
{
    const std::scoped_lock lock(m_handlerLock);
    return m_reportedUnavailable.insert(riid).second;
}
