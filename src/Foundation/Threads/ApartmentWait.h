// Waits without starving a single-threaded apartment.
#pragma once

#include "Platform/Com/Win32.h"

// False on time-out. A thread of a single-threaded apartment goes on serving COM calls meanwhile.
inline bool WaitInApartment(HANDLE handle, DWORD milliseconds = INFINITE)
{
    DWORD index = 0;
    const HRESULT hr = CoWaitForMultipleHandles(0, milliseconds, 1, &handle, &index);
    if (SUCCEEDED(hr) || hr == RPC_S_CALLPENDING)
        return SUCCEEDED(hr);
    return WaitForSingleObject(handle, milliseconds) == WAIT_OBJECT_0; // The thread is outside COM.
}
