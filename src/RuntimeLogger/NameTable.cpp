/*
 * Turns numbers into names by linear search of a small table.
 */
#include "RuntimeLogger/NameTable.h"

#include <algorithm>

namespace QVRuntimeLogger
{

const wchar_t* NameOf(NameTable table, unsigned long value, const wchar_t* fallback)
{
    const auto row = std::ranges::find(table, value, &NamedValue::value);
    return row == table.end() ? fallback : row->name;
}

std::wstring JoinFlagNames(NameTable table, unsigned long flags, const wchar_t* separator)
{
    std::wstring names;
    for (const NamedValue& row : table)
    {
        // One shared bit is enough, and a row with value 0 never matches. Flags 5 with rows 1, 2
        // and 4 join the first and third names.
        if (flags & row.value)
            names.append(names.empty() ? L"" : separator).append(row.name);
    }
    return names;
}

} // namespace QVRuntimeLogger
