/*
 * Writes or removes the registry entries of the companion's classes and interface proxies.
 * UpdateRegistry goes through the object map, then the proxy's own class, then the proxied
 * interfaces, and runs a registrar script for each. HKCR is read before each script, and an entry
 * that belongs to another server is passed over as a success, whether registering or
 * unregistering.
 */
#include "CompanionModule.h"

#include "ObjectMap.h"
#include "RuntimeLogger/Log.h"

#include <optional>
#include <shlwapi.h>

namespace
{
constexpr CLSID kProxyStubClsid = {0x6B0F3C52, 0x91D4, 0x4E7A, {0xB3, 0x58, 0x2C, 0x7E, 0x41, 0xA9, 0x0D, 0x66}};

// NoRemove keeps the shared CLSID key when the class below it is removed; ForceRemove clears an
// old entry before it is written anew.
constexpr wchar_t kClassScript[] = LR"(
    HKCR { NoRemove CLSID { ForceRemove %CLSID% = s %NAME% {
        InprocServer32 = s %MODULE% { val ThreadingModel = s 'Both' }
    } } })";

constexpr wchar_t kInterfaceScript[] = LR"(
    HKCR { NoRemove Interface { ForceRemove %IID% = s %NAME% { ProxyStubClsid32 = s %CLSID% } } })";

std::optional<std::wstring> DefaultValue(const std::wstring& key)
{
    wchar_t text[4 * MAX_PATH] = {};
    DWORD size = sizeof(text);
    const LSTATUS status =
        RegGetValueW(HKEY_CLASSES_ROOT, key.c_str(), nullptr, RRF_RT_REG_SZ | RRF_NOEXPAND | RRF_RT_REG_EXPAND_SZ,
                     nullptr, text, &size);
    if (status == ERROR_FILE_NOT_FOUND)
        return std::nullopt;
    // A value that is there but cannot be read, such as one too long for the buffer, gives empty
    // text, not nullopt. IsClassTaken then finds another file name and leaves the class alone.
    return status == ERROR_SUCCESS ? text : L"";
}

// A companion in another folder counts as ours, so that it can be moved.
bool IsClassTaken(const std::wstring& clsid)
{
    if (const auto server = DefaultValue(L"CLSID\\" + clsid + L"\\InprocServer32"))
        return StrCmpIW(PathFindFileNameW(server->c_str()), PathFindFileNameW(GetModule().GetPath().c_str())) != 0;
    // The companion is a DLL, so a class served by a program is somebody else's.
    return DefaultValue(L"CLSID\\" + clsid + L"\\LocalServer32").has_value();
}

HRESULT UpdateClass(REFCLSID clsid, const wchar_t* name, RegistrarMode mode)
{
    const std::wstring text = GuidToRegistryText(clsid);
    return IsClassTaken(text) ? S_OK : RunRegistrarScript(kClassScript, mode, {{L"CLSID", text}, {L"NAME", name}});
}

HRESULT UpdateInterface(REFIID iid, std::string_view name, RegistrarMode mode)
{
    const std::wstring text = GuidToRegistryText(iid);
    const std::wstring ours = GuidToRegistryText(kProxyStubClsid);
    // An interface without a proxy counts as ours and goes on to the script.
    if (DefaultValue(L"Interface\\" + text + L"\\ProxyStubClsid32").value_or(ours) != ours)
        return S_OK;
    return RunRegistrarScript(kInterfaceScript, mode,
                              {{L"IID", text}, {L"NAME", {name.begin(), name.end()}}, {L"CLSID", ours}});
}
} // namespace

CCompanionModule::CCompanionModule() : CDllModule(CompanionObjectMap(), kProxyStubClsid)
{
}

HRESULT CCompanionModule::UpdateRegistry(RegistrarMode mode) const
try
{
    for (const ObjectMapEntry& entry : m_objectMap)
        QV_RETURN_IF_FAILED(UpdateClass(entry.clsid, entry.description, mode));

    QV_RETURN_IF_FAILED(UpdateClass(kProxyStubClsid, L"PSFactoryBuffer", mode));
    for (const ProxiedInterface& proxied : ProxiedInterfaces())
        QV_RETURN_IF_FAILED(UpdateInterface(proxied.iid, proxied.name, mode));
    return S_OK;
}
QV_CATCH_RETURN()
