// Looks at the registry.
#pragma once

#include "Platform/Com/Win32.h"

#include <optional>
#include <string>

inline std::optional<std::wstring> RegistryText(HKEY hRoot, const std::wstring& key, const wchar_t* name = nullptr)
{
    wchar_t text[1024] = {};
    DWORD size = sizeof(text);
    if (RegGetValueW(hRoot, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return text;
}
