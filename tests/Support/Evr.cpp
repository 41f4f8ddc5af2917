/*
 * Judges the EVR by the version of Wine, read through an export of ntdll that Windows lacks:
 * without it, the answer is yes.
 */
#include "Support/Evr.h"

#include "Platform/Com/DynamicLibrary.h"

#include <cstdlib>

namespace Support
{
bool HasWorkingEvr()
{
    const auto getWineVersion = CDynamicLibrary(L"ntdll.dll").Find<const char*()>("wine_get_version");
    // atoi stops at the first dot, so "9.22" counts as 9 and fails.
    return !getWineVersion || std::atoi(getWineVersion()) >= 10;
}
} // namespace Support
