// The DLL as a COM server: its classes, its proxy/stub and their registration.
#pragma once

#include "Platform/Com/DllModule.h"
#include "Platform/Com/Registrar.h"

class CPlaybackComponentModule : public CDllModule
{
public:
    CPlaybackComponentModule();

    // A step that fails ends the sequence; the steps already done stay done.
    HRESULT RegisterServer() const;
    HRESULT UnregisterServer() const;

private:
    HRESULT RunScripts(RegistrarMode mode) const;
    HRESULT RunClassScripts(RegistrarMode mode) const;
};
