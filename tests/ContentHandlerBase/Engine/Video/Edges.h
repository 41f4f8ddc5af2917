// Rectangles in a form that GoogleTest compares and prints.
#pragma once

#include <array>

using Edges = std::array<double, 4>;

template <class Rect>
Edges EdgesOf(const Rect& rect)
{
    return {double(rect.left), double(rect.top), double(rect.right), double(rect.bottom)};
}
