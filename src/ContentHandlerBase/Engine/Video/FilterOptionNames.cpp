/*
 * Each function turns a filter option's number into a constant string by indexing a table, and
 * numbers outside the table give a placeholder, so the result is never null and need not be freed.
 */
#include "ContentHandlerBase/Engine/Video/FilterOptionNames.h"

#include <span>

namespace
{
// An entry's position is its option value, here and in the three tables below, so reordering or
// inserting entries renames the values after them.
constexpr const wchar_t* kDeinterlaceMethods[] = {
    L"KyDeinterlaceMethod_Weave",          L"KyDeinterlaceMethod_Blend",
    L"KyDeinterlaceMethod_Interpolate",    L"KyDeinterlaceMethod_InterpolateAdaptive",
    L"KyDeinterlaceMethod_MotionAdaptive",
};

constexpr const wchar_t* kFramerateConversionMethods[] = {
    L"KyFramerateConversionMethod_None",
    L"KyFramerateConversionMethod_Standard",
    L"KyFramerateConversionMethod_Interpolate",
};

constexpr const wchar_t* kResizeMethods[] = {
    L"KyResizeMethod_Bilinear",        L"KyResizeMethod_Bicubic",       L"KyResizeMethod_Lanczos",
    L"KyResizeMethod_SimpleBilinear",  L"KyResizeMethod_SimpleBicubic", L"KyResizeMethod_SimpleLanczos",
    L"KyResizeMethod_Superresolution",
};

constexpr const wchar_t* kFramePlacements[] = {
    L"KyFramePlacement_Letterbox",
    L"KyFramePlacement_Stretch",
    L"KyFramePlacement_PanAndScan",
};

// std::ssize is signed, so the comparison stays signed and a negative value cannot turn into a
// huge index. With kFramePlacements, 2 gives the last name, while 3 and -1 give pszUnknown.
const wchar_t* NameOf(long lValue, std::span<const wchar_t* const> names, const wchar_t* pszUnknown = L"<unknown>")
{
    return lValue >= 0 && lValue < std::ssize(names) ? names[lValue] : pszUnknown;
}
} // namespace

const wchar_t* GetDeinterlaceMethodName(long lMethod)
{
    return NameOf(lMethod, kDeinterlaceMethods, L"<unknown method>");
}

const wchar_t* GetFramerateConversionMethodName(long lMethod)
{
    return NameOf(lMethod, kFramerateConversionMethods);
}

const wchar_t* GetResizeMethodName(long lMethod)
{
    return NameOf(lMethod, kResizeMethods);
}

const wchar_t* GetFramePlacementName(long lPlacement)
{
    return NameOf(lPlacement, kFramePlacements);
}
