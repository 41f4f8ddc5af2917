// Our own filters belong to a later layer, so this one reaches them through their factory.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Public/CustomFilterFactory.h"

namespace DirectShowHelper
{
using CustomFilterCreator = decltype(&IQVPCCustomFilterFactory::CreateMediaDetectFilter);

HRESULT AddCustomFilter(IGraphBuilder* pGraph, CustomFilterCreator create, LPCWSTR pszName, IBaseFilter** ppFilter);
} // namespace DirectShowHelper
