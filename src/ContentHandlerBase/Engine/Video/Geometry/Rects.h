// Small arithmetic on Windows rectangles.
#pragma once

#include "Platform/Com/Com.h"

// Hosts give coordinates unchecked, so sums and differences wrap around instead of overflowing.
constexpr LONG WrappingSum(LONGLONG a, LONGLONG b)
{
    return static_cast<LONG>(a + b);
}

constexpr LONG Width(const RECT& rect)
{
    return WrappingSum(rect.right, -LONGLONG{rect.left});
}

constexpr LONG Height(const RECT& rect)
{
    return WrappingSum(rect.bottom, -LONGLONG{rect.top});
}

constexpr bool IsEmpty(const RECT& rect)
{
    return rect.right <= rect.left || rect.bottom <= rect.top;
}

constexpr RECT RectAt(LONG x, LONG y, LONG width, LONG height)
{
    return {x, y, WrappingSum(x, width), WrappingSum(y, height)};
}

constexpr RECT Moved(const RECT& rect, LONGLONG dx, LONGLONG dy)
{
    return RectAt(WrappingSum(rect.left, dx), WrappingSum(rect.top, dy), Width(rect), Height(rect));
}

// The rectangle in coordinates that count from the frame's top left corner.
constexpr RECT RelativeTo(const RECT& rect, const RECT& frame)
{
    return Moved(rect, -LONGLONG{frame.left}, -LONGLONG{frame.top});
}
