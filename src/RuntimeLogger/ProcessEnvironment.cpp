/*
 * Logs the host process's paths, command line and Windows version, and the file versions of loaded
 * modules. LogProcessEnvironment gathers the system data itself and puts it into words with
 * WindowsName and NameArchitecture. LogMatchingModules lists the modules, filters them by folder
 * and file name, and passes the matches to LogLoadedModule, which logs them through
 * LogModuleVersion. Nothing is kept between calls, so a later call reports the modules loaded by
 * then.
 */
#include "RuntimeLogger/ProcessEnvironment.h"

#include "RuntimeLogger/Log.h"

#include <psapi.h>
#include <shlwapi.h>

#include <vector>

// The parameters that are called kLogCategory give the log statements their caller's category.
namespace QVRuntimeLogger
{
namespace
{

std::wstring ModulePath(HMODULE hModule)
{
    // The buffer has one element more than the API is told of, so a path cut at MAX_PATH still
    // ends in a null. On failure the text is empty.
    wchar_t path[MAX_PATH + 1] = {};
    GetModuleFileNameW(hModule, path, MAX_PATH);
    return path;
}

std::wstring WindowsXpName()
{
    return std::wstring(L"Windows XP") + (GetSystemMetrics(SM_MEDIACENTER) ? L" MCE" : L"") +
           (GetSystemMetrics(SM_STARTER) ? L" Starter Edition" : L"") +
           (GetSystemMetrics(SM_TABLETPC) ? L" Tablet PC Edition" : L"");
}

std::wstring WindowsName(const OSVERSIONINFOEXW& version, WORD architecture)
{
    const bool workstation = version.wProductType == VER_NT_WORKSTATION;
    // The major version is the high byte and the minor version the low one: 6.1 becomes 0x0601. A
    // version without a case, such as 6.2, gives "Unknown (6.2)".
    switch (MAKEWORD(version.dwMinorVersion, version.dwMajorVersion))
    {
    case 0x0500:
        return L"Windows 2000";
    case 0x0501:
        return WindowsXpName();
    case 0x0502:
        // Version 5.2 is shared by the x64 edition of Windows XP and the 2003 servers, so product
        // type and processor are tested before SM_SERVERR2.
        if (workstation && architecture == PROCESSOR_ARCHITECTURE_AMD64)
            return L"Windows XP Professional x64 Edition";
        if (GetSystemMetrics(SM_SERVERR2) == 0)
            return L"Windows Server 2003";
        return version.wSuiteMask == VER_SUITE_WH_SERVER ? L"Windows Home Server" : L"Windows Server 2003 R2";
    case 0x0600:
        return workstation ? L"Windows Vista" : L"Windows Server 2008";
    case 0x0601:
        return workstation ? L"Windows 7" : L"Windows Server 2008 R2";
    default:
        return FormatToWString(L"Unknown (%d.%d)", version.dwMajorVersion, version.dwMinorVersion);
    }
}

struct ArchitectureName
{
    // Starts with a space, because it is appended directly to the system's name. It is empty for
    // an unlisted processor.
    const wchar_t* bitness;
    const wchar_t* name;
};

ArchitectureName NameArchitecture(WORD architecture)
{
    switch (architecture)
    {
    case PROCESSOR_ARCHITECTURE_INTEL:
        return {L" (32bit)", L"x86"};
    case PROCESSOR_ARCHITECTURE_IA64:
        return {L" (64bit)", L"IA64"};
    case PROCESSOR_ARCHITECTURE_AMD64:
        return {L" (64bit)", L"x64"};
    default:
        return {L"", L""};
    }
}

void LogModuleVersion(const wchar_t* kLogCategory, const std::wstring& path)
{
    // A size of 0 means that no version information could be found; such a module gets no line in
    // the log.
    std::vector<BYTE> versionInfo(GetFileVersionInfoSizeW(path.c_str(), nullptr));
    VS_FIXEDFILEINFO* pFixed = nullptr;
    UINT size = 0;
    if (versionInfo.empty() ||
        !GetFileVersionInfoW(path.c_str(), 0, static_cast<DWORD>(versionInfo.size()), versionInfo.data()) ||
        !VerQueryValueW(versionInfo.data(), L"\\", reinterpret_cast<void**>(&pFixed), &size) || size < sizeof(*pFixed))
        return;

    // Each DWORD packs two 16-bit parts: 0x00010002 and 0x00030004 give 1.2.3.4.
    const auto dotted = [](DWORD high, DWORD low) {
        return FormatToWString(L"%d.%d.%d.%d", HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
    };
    QV_LOG_INFO(L"Module: %s  (FileVersion: %s  ProductVersion: %s)", path,
                dotted(pFixed->dwFileVersionMS, pFixed->dwFileVersionLS),
                dotted(pFixed->dwProductVersionMS, pFixed->dwProductVersionLS));
}

void LogMatchingModules(const wchar_t* kLogCategory, bool onlyBesideHost, const wchar_t* pattern)
{
    DWORD size = 0;
    if (!EnumProcessModules(GetCurrentProcess(), nullptr, 0, &size))
    {
        QV_LOG_WARNING(L"Could not log current modules.");
        return;
    }
    std::vector<HMODULE> modules(size / sizeof(HMODULE));
    if (modules.empty() || !EnumProcessModules(GetCurrentProcess(), modules.data(), size, &size))
        return;
    // Modules can come and go between the two calls. With room for 40, a second count of 38
    // shrinks the list to 38, while 42 leaves it at 40.
    modules.resize(std::min<size_t>(modules.size(), size / sizeof(HMODULE)));

    const std::wstring host = ModulePath(nullptr);
    // Length of the host's folder with its separator: 7 for C:\App\host.exe, so modules in C:\App
    // and its subfolders match. With length 0 the comparison below succeeds for every module.
    const size_t folderLength = onlyBesideHost ? host.find_last_of(L"\\/") + 1 : 0;
    for (const HMODULE hModule : modules)
    {
        const std::wstring path = ModulePath(hModule);
        if (_wcsnicmp(path.c_str(), host.c_str(), folderLength) == 0 &&
            (!pattern || PathMatchSpecW(PathFindFileNameW(path.c_str()), pattern)))
            LogLoadedModule(kLogCategory, hModule);
    }
}

} // namespace

void LogProcessEnvironment(const wchar_t* kLogCategory) noexcept
{
    if (!IsThreadLoggerAvailable())
        return;

    wchar_t directory[MAX_PATH] = {};
    GetCurrentDirectoryW(MAX_PATH, directory);
    QV_LOG_INFO(L"Current Module FileName:\t  %s", ModulePath(nullptr));
    QV_LOG_INFO(L"Current Working Directory: %s", directory);
    QV_LOG_INFO(L"Current Commandline:\t\t  %s", MaskUrlCredentials(GetCommandLineW()));

    OSVERSIONINFOEXW version = {};
    // The size tells GetVersionExW that it gets the extended structure, whose product type and
    // suite mask WindowsName reads.
    version.dwOSVersionInfoSize = sizeof(version);
    if (!GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)))
    {
        QV_LOG_ERROR(L"GetVersioEx failed");
        return;
    }

    BOOL wow64 = FALSE;
    IsWow64Process(GetCurrentProcess(), &wow64);
    SYSTEM_INFO system = {};
    // Unlike GetSystemInfo, this reports the real processor to a 32-bit process under WOW64 too:
    // x64 there, not x86.
    GetNativeSystemInfo(&system);
    const ArchitectureName architecture = NameArchitecture(system.wProcessorArchitecture);

    QV_LOG_INFO(L"Current OS:                %s",
                WindowsName(version, system.wProcessorArchitecture) + architecture.bitness);
    QV_LOG_INFO(L"Current OS Architecture:   %s", architecture.name);
    QV_LOG_INFO(L"Current OS Service Pack:   %s", version.szCSDVersion[0] ? version.szCSDVersion : L"none");
    QV_LOG_INFO(L"Is Wow64 process:          %s", wow64 ? L"Yes" : L"No");
}

void LogLoadedModules(const wchar_t* category, bool onlyBesideHost, const wchar_t* pattern) noexcept
{
    QV_WHEN_LOGGING(LogMatchingModules(category, onlyBesideHost, pattern));
}

void LogLoadedModule(const wchar_t* category, HMODULE hModule) noexcept
{
    QV_WHEN_LOGGING(LogModuleVersion(category, ModulePath(hModule)));
}

} // namespace QVRuntimeLogger
