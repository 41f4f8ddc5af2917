// Callbacks filed under media times, called whenever the playback position moves across their time in either direction.
#pragma once

#include "Platform/Com/Com.h"

#include <atomic>
#include <functional>
#include <map>
#include <memory>
#include <mutex>

class CTimeEventTable
{
public:
    // The first value is a VT_I4 of QVPC_TIME_EVENT_CAUSE bits. The table's lock is not held during the call.
    using Callback = std::function<void(const VARIANT& vCause, const VARIANT& vUserData)>;

    // Marks the time during which a seek makes the position jump.
    class CSeekScope
    {
    public:
        explicit CSeekScope(CTimeEventTable& table);
        CSeekScope(const CSeekScope&) = delete;
        ~CSeekScope();

    private:
        CTimeEventTable& m_table;
    };

    // The flags are QVPC_TIME_EVENT_FLAGS. Returns the cookie.
    LONGLONG Register(LONGLONG llTime, LONG lFlags, CComVariant vUserData, Callback callback);
    void Unregister(LONGLONG llCookie);

    // For the progress of playback. A negative position is unknown and ignored; so is one read while a seek was under
    // way, which could be from before the jump.
    void UpdateTimeEventPosition(const std::function<LONGLONG()>& readPosition);
    void UpdateTimeEventPositionAfterSeek(LONGLONG llPosition);
    LONGLONG GetLastPosition();

private:
    struct Record
    {
        LONGLONG llCookie;
        LONG lFlags;
        CComVariant vUserData;
        Callback callback;
        std::atomic<bool> bRegistered = true;
    };

    void DispatchTimeEvents(std::unique_lock<std::mutex>& lock, LONGLONG llTo, bool bSeek);

    std::mutex m_lock;
    std::multimap<LONGLONG, std::shared_ptr<Record>> m_records;
    LONGLONG m_llLastPosition = 0;
    LONGLONG m_llLastCookie = 0;
    unsigned m_nSeeksBegun = 0;
    unsigned m_nSeeksEnded = 0;
};
