// The run-time side of an in-process server: its class objects, its merged proxy/stub and the unload question.
#pragma once

#include "Platform/Com/ClassFactory.h"

#include <map>
#include <mutex>
#include <span>
#include <vector>

struct ObjectMapEntry
{
    const CLSID& clsid;
    const wchar_t* description;
    InstanceCreator* create;
    int registrarScript = 0; // The number of a "REGISTRY" resource, in a DLL that has them.
};

struct ProxiedInterface
{
    IID iid;
    const char* name;
};

// The proxy/stub is the one that the DLL is linked with.
class CDllModule
{
public:
    CDllModule(std::span<const ObjectMapEntry> objectMap, REFCLSID proxyStubClsid)
        : m_objectMap(objectMap), m_proxyStubClsid(proxyStubClsid)
    {
    }

    HRESULT GetClassObject(REFCLSID clsid, REFIID iid, void** ppv);
    HRESULT CanUnloadNow() const;

protected:
    HRESULT RegisterProxyStub() const;
    HRESULT UnregisterProxyStub() const;
    static std::vector<ProxiedInterface> ProxiedInterfaces();

    const std::span<const ObjectMapEntry> m_objectMap;
    const CLSID& m_proxyStubClsid;

private:
    std::mutex m_lock; // Guards m_classObjects.
    std::map<const ObjectMapEntry*, CClassFactory> m_classObjects;
};
