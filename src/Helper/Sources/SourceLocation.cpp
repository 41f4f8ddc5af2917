/*
 * Turns a URI or plain path into the location to load, and judges by a path's root whether it is
 * remote.
 */
#include "Helper/Sources/SourceLocation.h"

#include "Foundation/Uri/QVFUri.h"
#include "Platform/Com/Com.h"

namespace DirectShowHelper
{
SourceLocation LocateSource(const std::wstring& uri)
{
    if (uri.empty())
        return {};

    const auto pUri = CreateUri(uri.c_str());
    // Unparsed text is kept as it is but not counted as local.
    if (!pUri)
        return {uri, true, false};
    return {pUri->m_bIsFile ? pUri->m_strLocalPath : pUri->m_strAbsoluteUri, true, pUri->m_bIsFile};
}

std::wstring_view RootName(std::wstring_view path)
{
    constexpr std::wstring_view kSeparators = L"\\/";
    if (path.size() >= 2 && path[1] == L':')
        return path.substr(0, 2);
    // Exactly two leading separators: "\\server\share" is cut at the next one, giving "\\server".
    if (path.find_first_not_of(kSeparators) == 2)
        return path.substr(0, path.find_first_of(kSeparators, 2));
    return {};
}

bool IsOnNetwork(std::wstring_view path)
{
    const UINT uDriveType = GetDriveTypeW(std::wstring(RootName(path)).c_str());
    return uDriveType == DRIVE_REMOTE || uDriveType == DRIVE_NO_ROOT_DIR;
}
} // namespace DirectShowHelper
