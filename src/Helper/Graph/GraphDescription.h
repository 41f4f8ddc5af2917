// A graph in one line of text, for the log.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <string>

namespace DirectShowHelper
{
// Appends "Filters ( ... ) - Connections ( ... ) - Unconnected Pins ( ... )", such as
// "Filters ( A;  B ) - Connections ( A(Out) --> B(In) ) - Unconnected Pins ( B(Out) <output> )".
HRESULT DescribeGraph(IFilterGraph* pGraph, std::wstring& strDescription);
} // namespace DirectShowHelper
