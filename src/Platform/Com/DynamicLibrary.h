// A DLL loaded on demand. It is never looked for in the current directory.
#pragma once

#include "Platform/Com/Win32.h"

#include <utility>

class CDynamicLibrary
{
public:
    enum class Search
    {
        System,               // The system directory only.
        ApplicationAndSystem, // The folder of the host's executable, then the system directory.
        BesideModuleThenPath, // This DLL's folder, the application's, the system's and Windows' own, then PATH.
    };

    CDynamicLibrary() = default;
    explicit CDynamicLibrary(const wchar_t* fileName, Search search = Search::System);
    CDynamicLibrary(CDynamicLibrary&& other) noexcept : m_hModule(other.Detach()) {}
    ~CDynamicLibrary();

    CDynamicLibrary& operator=(CDynamicLibrary other) noexcept
    {
        std::swap(m_hModule, other.m_hModule);
        return *this;
    }

    explicit operator bool() const { return m_hModule != nullptr; }
    HMODULE Handle() const { return m_hModule; }

    // Leaves the library loaded for good: for one whose objects outlive the caller, or that a static holds.
    HMODULE Detach() { return std::exchange(m_hModule, nullptr); }

    // Null when the library or the export is missing:  library.Find<decltype(Direct3DCreate9)>("Direct3DCreate9")
    template <class Function>
    Function* Find(const char* name) const
    {
        return m_hModule ? reinterpret_cast<Function*>(reinterpret_cast<void*>(GetProcAddress(m_hModule, name)))
                         : nullptr;
    }

private:
    HMODULE m_hModule = nullptr;
};
