// The COM layer: what nearly every file that implements or calls a COM interface needs.
#pragma once

#include "Platform/Com/ComBSTR.h"
#include "Platform/Com/ComGITPtr.h"
#include "Platform/Com/ComHeapPtr.h"
#include "Platform/Com/ComObject.h"
#include "Platform/Com/ComPtr.h"
#include "Platform/Com/ComVariant.h"
#include "Platform/Com/DynamicLibrary.h"
#include "Platform/Com/Errors.h"
#include "Platform/Com/Event.h"
#include "Platform/Com/Module.h"
#include "Platform/Com/ScopeExit.h"
#include "Platform/Com/UniqueHandle.h"
