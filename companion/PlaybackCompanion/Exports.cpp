/*
 * Gives COM the four entry points of the DLL, each of which passes its call on to the one static
 * module object.
 */
#include "CompanionModule.h"

namespace
{
CCompanionModule g_companion;
}

STDAPI DllCanUnloadNow()
{
    return g_companion.CanUnloadNow();
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** ppv)
{
    return g_companion.GetClassObject(clsid, iid, ppv);
}

STDAPI DllRegisterServer()
{
    return g_companion.UpdateRegistry(RegistrarMode::Register);
}

STDAPI DllUnregisterServer()
{
    return g_companion.UpdateRegistry(RegistrarMode::Unregister);
}
