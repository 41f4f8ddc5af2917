#include "Foundation/Threads/WindowsVersion.h"

#include <utility>

bool IsWindowsVersion(DWORD platformId, DWORD major, DWORD minor, bool exact)
{
    OSVERSIONINFOW info = {sizeof(info)};
    if (!GetVersionExW(&info) || info.dwPlatformId != platformId)
        return false;
    const std::pair running(info.dwMajorVersion, info.dwMinorVersion);
    return exact ? running == std::pair(major, minor) : running >= std::pair(major, minor);
}

bool IsWindowsVista(bool exact)
{
    return IsWindowsVersion(VER_PLATFORM_WIN32_NT, 6, 0, exact);
}

bool IsWindows7(bool exact)
{
    return IsWindowsVersion(VER_PLATFORM_WIN32_NT, 6, 1, exact);
}
