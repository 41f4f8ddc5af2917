// Where a source filter finds the media: the path that it is asked to load.
#pragma once

#include <string>
#include <string_view>

namespace DirectShowHelper
{
struct SourceLocation
{
    // The local path of a file URL, the normalised text of another URI, or the text itself when it is no URI.
    std::wstring path;
    bool hasUri = false;
    bool isLocalFile = false;
};

SourceLocation LocateSource(const std::wstring& uri);

// "C:" or "\\server"; empty for a path that starts with neither.
std::wstring_view RootName(std::wstring_view path);

// True for a network drive and for everything that is no drive at all.
bool IsOnNetwork(std::wstring_view path);
} // namespace DirectShowHelper
