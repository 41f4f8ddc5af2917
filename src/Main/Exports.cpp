// The DLL's entry points. Its DllMain is the compiler runtime's: the module needs nothing from the loader.

#include "Main/PlaybackComponentModule.h"

namespace
{
CPlaybackComponentModule g_module;
}

STDAPI DllCanUnloadNow()
{
    return g_module.CanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv)
{
    return g_module.GetClassObject(clsid, iid, ppv);
}

STDAPI DllInstall(BOOL /*bInstall*/, LPCWSTR /*commandLine*/)
{
    return S_OK;
}

STDAPI DllRegisterServer()
{
    return g_module.RegisterServer();
}

STDAPI DllUnregisterServer()
{
    return g_module.UnregisterServer();
}
