// Replaces a root of the registry by an empty scratch key, for this process and as long as the object lives.
#pragma once

#include "Platform/Com/Win32.h"

#include <string>

namespace Support
{
class ScopedRegistryRoot
{
public:
    explicit ScopedRegistryRoot(HKEY hRoot) : m_hRoot(hRoot)
    {
        RegDeleteTreeW(HKEY_CURRENT_USER, m_name.c_str()); // Of an earlier process with this number, if it crashed.
        RegCreateKeyExW(HKEY_CURRENT_USER, m_name.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr,
                        &m_hScratch, nullptr);
        RegOverridePredefKey(m_hRoot, m_hScratch);
    }

    ScopedRegistryRoot(const ScopedRegistryRoot&) = delete;
    ScopedRegistryRoot& operator=(const ScopedRegistryRoot&) = delete;

    ~ScopedRegistryRoot()
    {
        RegOverridePredefKey(m_hRoot, nullptr);
        RegCloseKey(m_hScratch);
        RegDeleteTreeW(HKEY_CURRENT_USER, m_name.c_str());
    }

    bool Set(const wchar_t* keyName, const wchar_t* valueName, DWORD type, const void* pData, size_t size) const
    {
        HKEY hKey = nullptr;
        RegCreateKeyExW(m_hScratch, keyName, 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &hKey, nullptr);
        const LSTATUS status = RegSetValueExW(hKey, valueName, 0, type, static_cast<const BYTE*>(pData), size);
        RegCloseKey(hKey);
        return status == ERROR_SUCCESS;
    }

private:
    const std::wstring m_name = L"Software\\PlaybackComponentTest" + std::to_wstring(GetCurrentProcessId());
    const HKEY m_hRoot;
    HKEY m_hScratch = nullptr;
};
} // namespace Support
