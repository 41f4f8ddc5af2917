// The gate behind IDataFlowControl, at which a streaming thread waits while the host holds the flow.
#pragma once

#include "Platform/Com/Com.h"

class CDataFlowGate
{
public:
    void Pause() { m_open.Reset(); }
    void Resume() { m_open.Set(); }

    // Waits until the gate is open or the interrupting event is set, which a stop or a seek must do. True when open.
    bool Pass(HANDLE interrupt) const
    {
        const HANDLE events[] = {m_open.Handle(), interrupt};
        return WaitForMultipleObjects(2, events, FALSE, INFINITE) == WAIT_OBJECT_0;
    }

private:
    CEvent m_open{CEvent::ManualReset, true};
};
