// Looks at the registry.
#pragma once

#include "Platform/Com/UniqueHandle.h"
#include "Platform/Com/Win32.h"

#include <optional>
#include <set>
#include <string>

// A null name reads the default value. A missing key or value, a value that is no string and a
// text too long for the buffer all give nothing.
inline std::optional<std::wstring> RegistryText(HKEY hRoot, const std::wstring& key, const wchar_t* name = nullptr)
{
    wchar_t text[1024] = {};
    // In bytes, not characters: 2048 for the 1024 characters above.
    DWORD size = sizeof(text);
    if (RegGetValueW(hRoot, key.c_str(), name, RRF_RT_REG_SZ, nullptr, text, &size) != ERROR_SUCCESS)
        return std::nullopt;
    return text;
}

struct RegistryKeyContents
{
    std::set<std::wstring> subkeys;
    std::set<std::wstring> values; // The default value has the empty name.
};

// Nothing when the key is missing.
inline std::optional<RegistryKeyContents> RegistryContents(HKEY hRoot, const std::wstring& key)
{
    HKEY hOpened = nullptr;
    if (RegOpenKeyExW(hRoot, key.c_str(), 0, KEY_READ, &hOpened) != ERROR_SUCCESS)
        return std::nullopt;
    // Closes the key on every way out.
    const UniqueRegistryKey hKey(hOpened);

    RegistryKeyContents contents;
    wchar_t name[256] = {};
    for (DWORD index = 0;; ++index)
    {
        // The length goes in as the buffer's size and comes back as the name's length, so it is
        // set anew each time; otherwise a short name would leave too little room for the next.
        DWORD length = static_cast<DWORD>(std::size(name));
        if (RegEnumKeyExW(hKey.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        contents.subkeys.emplace(name, length);
    }
    for (DWORD index = 0;; ++index)
    {
        DWORD length = static_cast<DWORD>(std::size(name));
        if (RegEnumValueW(hKey.get(), index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        contents.values.emplace(name, length);
    }
    return contents;
}
