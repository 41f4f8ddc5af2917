// Owners of kernel handles and registry keys.
#pragma once

#include "Platform/Com/Win32.h"

#include <memory>
#include <type_traits>

struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};

// Empty for both of the system's failure values, null and INVALID_HANDLE_VALUE.
class UniqueHandle : public std::unique_ptr<void, HandleCloser>
{
public:
    UniqueHandle() = default;
    explicit UniqueHandle(HANDLE handle) { reset(handle); }

    void reset(HANDLE handle = nullptr) { unique_ptr::reset(handle == INVALID_HANDLE_VALUE ? nullptr : handle); }
};

struct RegistryKeyCloser
{
    void operator()(HKEY key) const { RegCloseKey(key); }
};

using UniqueRegistryKey = std::unique_ptr<std::remove_pointer_t<HKEY>, RegistryKeyCloser>;
