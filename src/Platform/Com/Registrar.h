// Runs registrar scripts, which describe keys under HKEY_CLASSES_ROOT:
//
//     HKCR { NoRemove CLSID { ForceRemove {...} = s 'Default value' { val Name = s '%REPLACED%' } } }
//
// Tokens are separated by white space. %MODULE% stands for this DLL's path.
#pragma once

#include "Platform/Com/Win32.h"

#include <map>
#include <string>
#include <string_view>

enum class RegistrarMode
{
    Register,
    Unregister
};

using RegistrarReplacements = std::map<std::wstring, std::wstring>;

HRESULT RunRegistrarScript(std::wstring_view script, RegistrarMode mode, RegistrarReplacements replacements);

// The script is a resource of type "REGISTRY" in this DLL.
HRESULT RunRegistrarResource(int resourceId, RegistrarMode mode, RegistrarReplacements replacements);

// The registry form, with braces.
std::wstring GuidToRegistryText(REFGUID guid);
