// The companion as a COM server. It gives way to the real components: it registers a class or an interface's proxy only
// where none is registered, and unregisters only its own.
#pragma once

#include "Platform/Com/DllModule.h"
#include "Platform/Com/Registrar.h"

class CCompanionModule : public CDllModule
{
public:
    CCompanionModule();

    HRESULT UpdateRegistry(RegistrarMode mode) const;
};
