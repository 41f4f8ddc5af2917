// A kernel event. The constructor throws when the system cannot make one.
#pragma once

#include "Platform/Com/Errors.h"
#include "Platform/Com/UniqueHandle.h"

class CEvent
{
public:
    enum ResetMode
    {
        AutoReset,
        ManualReset
    };

    explicit CEvent(ResetMode mode = AutoReset, bool bSet = false)
        : m_handle(CreateEventW(nullptr, mode == ManualReset, bSet, nullptr))
    {
        if (!m_handle)
            throw CAtlException(HResultFromLastError());
    }

    void Set() const { SetEvent(Handle()); }
    void Reset() const { ResetEvent(Handle()); }

    // False on time-out.
    bool Wait(DWORD milliseconds = INFINITE) const
    {
        return WaitForSingleObject(Handle(), milliseconds) == WAIT_OBJECT_0;
    }

    HANDLE Handle() const { return m_handle.get(); }

private:
    UniqueHandle m_handle;
};
