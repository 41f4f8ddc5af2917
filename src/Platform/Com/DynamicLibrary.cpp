#include "Platform/Com/DynamicLibrary.h"

#include "Platform/Com/Module.h"

#include <filesystem>
#include <ranges>
#include <string>

namespace
{
HMODULE LoadFrom(const std::filesystem::path& folder, const wchar_t* fileName)
{
    // A relative folder would depend on the current directory.
    if (!folder.has_root_name() && !folder.native().starts_with(L"\\\\"))
        return nullptr;
    return LoadLibraryExW((folder / fileName).c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
}

HMODULE LoadFromApplicationOrSystem(const wchar_t* fileName)
{
    return LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_APPLICATION_DIR | LOAD_LIBRARY_SEARCH_SYSTEM32);
}

std::wstring EnvironmentVariable(const wchar_t* name)
{
    std::wstring value(GetEnvironmentVariableW(name, nullptr, 0), L'\0');
    const DWORD length = GetEnvironmentVariableW(name, value.data(), static_cast<DWORD>(value.size()));
    value.resize(length < value.size() ? length : 0);
    return value;
}

HMODULE LoadBesideModuleThenPath(const wchar_t* fileName)
{
    if (const HMODULE hModule = LoadFrom(std::filesystem::path(GetModule().GetPath()).parent_path(), fileName))
        return hModule;
    if (const HMODULE hModule = LoadFromApplicationOrSystem(fileName))
        return hModule;

    const std::wstring folders = EnvironmentVariable(L"SystemRoot") + L';' + EnvironmentVariable(L"PATH");
    for (const auto folder : std::views::split(folders, L';'))
    {
        if (const HMODULE hModule = LoadFrom(std::wstring(folder.begin(), folder.end()), fileName))
            return hModule;
    }
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}
} // namespace

CDynamicLibrary::CDynamicLibrary(const wchar_t* fileName, Search search)
{
    switch (search)
    {
    case Search::System:
        m_hModule = LoadLibraryExW(fileName, nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
        break;
    case Search::ApplicationAndSystem:
        m_hModule = LoadFromApplicationOrSystem(fileName);
        break;
    case Search::BesideModuleThenPath:
        m_hModule = LoadBesideModuleThenPath(fileName);
        break;
    }
}

CDynamicLibrary::~CDynamicLibrary()
{
    if (m_hModule)
        FreeLibrary(m_hModule);
}
