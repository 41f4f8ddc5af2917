// Records in which process and on which system the component runs.
#pragma once

#include <windows.h>

namespace QVRuntimeLogger
{

// The host's path, directory and command line, and the system's version and architecture.
void LogProcessEnvironment(const wchar_t* category) noexcept;

// One line a loaded module that has a version. The pattern, which may be null, is matched against the file name.
void LogLoadedModules(const wchar_t* category, bool onlyBesideHost, const wchar_t* pattern) noexcept;
void LogLoadedModule(const wchar_t* category, HMODULE hModule) noexcept;

} // namespace QVRuntimeLogger
