#include "Platform/Com/DllModule.h"

#include <algorithm>

// ProxyStub.c: the RPC runtime's headers describe proxies only to C.
extern "C"
{
    HRESULT ProxyStubGetClassObject(const CLSID* pClsid, const IID* pIid, void** ppv, const CLSID* pProxyStubClsid);
    HRESULT ProxyStubCanUnloadNow();
    HRESULT ProxyStubRegister(HMODULE hModule, const CLSID* pProxyStubClsid);
    HRESULT ProxyStubUnregister(HMODULE hModule, const CLSID* pProxyStubClsid);
    BOOL ProxyStubGetInterface(unsigned index, IID* pIid, const char** pName);
}

HRESULT CDllModule::GetClassObject(REFCLSID clsid, REFIID iid, void** ppv)
try
{
    if (!ppv)
        return E_POINTER;
    if (ProxyStubGetClassObject(&clsid, &iid, ppv, &m_proxyStubClsid) == S_OK)
        return S_OK;

    *ppv = nullptr;
    const auto entry = std::ranges::find_if(m_objectMap, [&](const auto& row) { return row.clsid == clsid; });
    if (entry == m_objectMap.end())
        return CLASS_E_CLASSNOTAVAILABLE;

    const std::scoped_lock lock(m_lock);
    return m_classObjects.try_emplace(&*entry, entry->create).first->second.QueryInterface(iid, ppv);
}
QV_CATCH_RETURN()

HRESULT CDllModule::CanUnloadNow() const
{
    if (const HRESULT hr = ProxyStubCanUnloadNow(); hr != S_OK)
        return hr;
    return GetModule().GetLockCount() > 0 ? S_FALSE : S_OK;
}

HRESULT CDllModule::RegisterProxyStub() const
{
    return ProxyStubRegister(GetModule().GetInstance(), &m_proxyStubClsid);
}

HRESULT CDllModule::UnregisterProxyStub() const
{
    return ProxyStubUnregister(GetModule().GetInstance(), &m_proxyStubClsid);
}

std::vector<ProxiedInterface> CDllModule::ProxiedInterfaces()
{
    std::vector<ProxiedInterface> interfaces;
    ProxiedInterface next{};
    while (ProxyStubGetInterface(static_cast<unsigned>(interfaces.size()), &next.iid, &next.name))
        interfaces.push_back(next);
    return interfaces;
}
