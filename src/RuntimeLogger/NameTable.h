// Looks up the names of enumerators and flags in constant tables.
#pragma once

#include <span>
#include <string>

namespace QVRuntimeLogger
{

struct NamedValue
{
    unsigned long value;
    const wchar_t* name;
};

using NameTable = std::span<const NamedValue>;

// The name of the row with this value, or the fallback.
const wchar_t* NameOf(NameTable table, unsigned long value, const wchar_t* fallback);

// The names of the rows whose bits are set, in table order.
std::wstring JoinFlagNames(NameTable table, unsigned long flags, const wchar_t* separator);

} // namespace QVRuntimeLogger
