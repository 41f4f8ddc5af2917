// How sizes and rectangles read in the presenters' log records.
#pragma once

#include "RuntimeLogger/Log.h"

struct GeometryConverter
{
    static std::wstring ToString(const SIZE& size) { return FormatToWString(L"SIZE( %d, %d )", size.cx, size.cy); }

    static std::wstring ToString(const RECT& rc)
    {
        return FormatToWString(L"RECT( %d, %d, %d, %d )", rc.left, rc.top, rc.right, rc.bottom);
    }
};
