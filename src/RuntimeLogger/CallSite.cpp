#include "RuntimeLogger/CallSite.h"

#include "RuntimeLogger/StringManager.h"

namespace QVRuntimeLogger
{

std::wstring CallSite::File() const
{
    return ToWide(file, CP_UTF8);
}

std::wstring CallSite::Function() const
{
    // The name ends at the first parenthesis and starts after the blank before it, template arguments aside.
    const std::string_view text = signature;
    size_t start = 0;
    size_t end = 0;
    for (int depth = 0; end < text.size() && (depth > 0 || text[end] != '('); ++end)
    {
        if (text[end] == '<')
            ++depth;
        else if (text[end] == '>' && depth > 0)
            --depth;
        else if (text[end] == ' ' && depth == 0)
            start = end + 1;
    }
    return ToWide(text.substr(start, end - start), CP_UTF8);
}

} // namespace QVRuntimeLogger
