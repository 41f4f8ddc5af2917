#include "Main/PlaybackComponentModule.h"

#include "Main/ObjectMap.h"
#include "Main/Resources/ResourceIds.h"
#include "Platform/Com/ScopeExit.h"
#include "Public/MediaTarget.h"
#include "RuntimeLogger/Log.h"

namespace
{
constexpr wchar_t kAppId[] = L"{8E1EAC0D-E841-4FA9-8696-9C4894F4D307}";

HRESULT RunAppIdScript(RegistrarMode mode)
{
    return RunRegistrarResource(IDR_APPID, mode, {{L"APPID", kAppId}});
}
} // namespace

// By convention a merged proxy/stub takes the identifier of its first interface for its class.
CPlaybackComponentModule::CPlaybackComponentModule() : CDllModule(ObjectMap(), IID_IQVPCMediaTargetWindow)
{
}

HRESULT CPlaybackComponentModule::RegisterServer() const
{
    QV_RETURN_IF_FAILED(RunScripts(RegistrarMode::Register));
    return RegisterProxyStub();
}

HRESULT CPlaybackComponentModule::UnregisterServer() const
{
    QV_RETURN_IF_FAILED(RunScripts(RegistrarMode::Unregister));
    // Unregistering a proxy/stub fails on keys that are missing.
    QV_RETURN_IF_FAILED(RegisterProxyStub());
    return UnregisterProxyStub();
}

HRESULT CPlaybackComponentModule::RunScripts(RegistrarMode mode) const
try
{
    const ScopeExit restoreLocale([locale = GetThreadLocale()] { SetThreadLocale(locale); });
    SetThreadLocale(LOCALE_SYSTEM_DEFAULT);

    if (mode == RegistrarMode::Register)
    {
        QV_RETURN_IF_FAILED(RunAppIdScript(mode));
        return RunClassScripts(mode);
    }
    QV_RETURN_IF_FAILED(RunClassScripts(mode));
    return RunAppIdScript(mode);
}
QV_CATCH_RETURN()

HRESULT CPlaybackComponentModule::RunClassScripts(RegistrarMode mode) const
{
    for (const ObjectMapEntry& entry : m_objectMap)
    {
        const RegistrarReplacements replacements = {
            {L"APPID", kAppId}, {L"CLSID", GuidToRegistryText(entry.clsid)}, {L"DESCRIPTION", entry.description}};
        QV_RETURN_IF_FAILED(RunRegistrarResource(entry.registrarScript, mode, replacements));
    }
    return S_OK;
}
