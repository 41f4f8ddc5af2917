#include "ContentHandlers/Dvd/Regions/RegionDialog.h"

#include "Foundation/Threads/WindowsVersion.h"
#include "Platform/Com/DynamicLibrary.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

namespace
{
HRESULT CallDvdLauncher(wchar_t driveLetter)
{
    const CDynamicLibrary storageProperties(L"storprop.dll");
    const auto pDvdLauncher = storageProperties.Find<BOOL WINAPI(HWND, CHAR)>("DvdLauncher");
    QV_RETURN_IF_FALSE(pDvdLauncher, E_FAIL);
    return pDvdLauncher(nullptr, ToNarrow({&driveLetter, 1}, CP_THREAD_ACP)[0]) ? S_OK : E_FAIL;
}

// Keeps the calling thread's windows alive meanwhile.
HRESULT WaitForSuccess(HANDLE hProcess)
{
    for (MSG message{}; GetMessageW(&message, nullptr, 0, 0) > 0; DispatchMessageW(&message))
    {
        if (DWORD dwExitCode = 0; WaitForSingleObject(hProcess, 0) != WAIT_TIMEOUT)
            return GetExitCodeProcess(hProcess, &dwExitCode) && dwExitCode == 0 ? S_OK : E_FAIL;
        TranslateMessage(&message);
    }
    PostQuitMessage(0); // It was meant for the thread's own loop.
    return E_FAIL;
}

HRESULT RunRegionProgram(wchar_t driveLetter)
{
    wchar_t windowsDirectory[MAX_PATH + 1]{};
    const UINT uLength = GetWindowsDirectoryW(windowsDirectory, std::size(windowsDirectory));
    QV_RETURN_IF_FALSE(uLength > 0 && uLength < std::size(windowsDirectory), E_FAIL);

    const std::wstring program = std::wstring(windowsDirectory) + L"\\DVDRgn.exe";
    std::wstring commandLine = L'"' + program + L"\" " + driveLetter;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_SHOWNORMAL;
    PROCESS_INFORMATION process{};
    QV_RETURN_IF_FALSE(CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, TRUE,
                                      NORMAL_PRIORITY_CLASS, nullptr, nullptr, &startup, &process),
                       E_FAIL);
    const UniqueHandle hThread(process.hThread);
    const UniqueHandle hProcess(process.hProcess);
    return WaitForSuccess(process.hProcess);
}
} // namespace

HRESULT ShowRegionDialog(wchar_t driveLetter)
{
    const bool bWindowsNT = IsWindowsVersion(VER_PLATFORM_WIN32_NT, 0, 0, false);
    return bWindowsNT ? CallDvdLauncher(driveLetter) : RunRegionProgram(driveLetter);
}
