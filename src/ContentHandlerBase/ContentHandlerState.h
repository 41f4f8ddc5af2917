// The families of a content handler's states, and their names in the log.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/ContentHandler.h"

#include <string>

constexpr bool IsRunningState(QVPC_CONTENT_HANDLER_STATE eState)
{
    return eState == QVPC_CHS_Still || eState == QVPC_CHS_Playing || eState == QVPC_CHS_ScanningForward ||
           eState == QVPC_CHS_ScanningBackward;
}

struct ContentHandlerStateConverter
{
    static std::wstring ToString(QVPC_CONTENT_HANDLER_STATE eState);
};
