/*
 * Keeps callbacks sorted by media time and calls those whose time lies between the last position
 * and a new one. Playback progress and seeks both end in DispatchTimeEvents, which collects the
 * records under the lock and calls them without it.
 */
#include "ContentHandlerBase/Engine/TimeEventTable.h"

#include "Public/TimeEvents.h"

#include <algorithm>
#include <utility>
#include <vector>

CTimeEventTable::CSeekScope::CSeekScope(CTimeEventTable& table) : m_table(table)
{
    const std::scoped_lock lock(m_table.m_lock);
    ++m_table.m_nSeeksBegun;
}

CTimeEventTable::CSeekScope::~CSeekScope()
{
    const std::scoped_lock lock(m_table.m_lock);
    ++m_table.m_nSeeksEnded;
}

LONGLONG CTimeEventTable::Register(LONGLONG llTime, LONG lFlags, CComVariant vUserData, Callback callback)
{
    const std::scoped_lock lock(m_lock);
    const LONGLONG llCookie = ++m_llLastCookie;
    m_records.emplace(llTime, std::make_shared<Record>(llCookie, lFlags, std::move(vUserData), std::move(callback)));
    return llCookie;
}

void CTimeEventTable::Unregister(LONGLONG llCookie)
{
    std::shared_ptr<Record> pRecord; // Outlives the lock: the user data may hold an object of the host.
    const std::scoped_lock lock(m_lock);
    const auto it = std::ranges::find(m_records, llCookie, [](const auto& entry) { return entry.second->llCookie; });
    if (it == m_records.end())
        return;
    pRecord = it->second;
    // A dispatch that has already collected this record holds its own reference, and this flag is
    // what makes it skip the call.
    pRecord->bRegistered = false;
    m_records.erase(it);
}

void CTimeEventTable::UpdateTimeEventPosition(const std::function<LONGLONG()>& readPosition)
{
    std::unique_lock lock(m_lock);
    const unsigned nSeeksEnded = m_nSeeksEnded;
    lock.unlock();

    const LONGLONG llPosition = readPosition();

    lock.lock();
    // Equal counts mean that no seek was open before the read and none has begun since. With 3
    // begun and 2 ended, the position is dropped even if that seek ended during the read.
    if (llPosition >= 0 && m_nSeeksBegun == nSeeksEnded)
        DispatchTimeEvents(lock, llPosition, false);
}

void CTimeEventTable::UpdateTimeEventPositionAfterSeek(LONGLONG llPosition)
{
    std::unique_lock lock(m_lock);
    DispatchTimeEvents(lock, llPosition, true);
}

LONGLONG CTimeEventTable::GetLastPosition()
{
    const std::scoped_lock lock(m_lock);
    return m_llLastPosition;
}

// Returns with the lock released.
void CTimeEventTable::DispatchTimeEvents(std::unique_lock<std::mutex>& lock, LONGLONG llTo, bool bSeek)
{
    // Stored before the callbacks run, so an update made from inside one starts at the new
    // position.
    const LONGLONG llFrom = std::exchange(m_llLastPosition, llTo);
    std::vector<std::shared_ptr<Record>> passed;
    if (llFrom != llTo)
    {
        // Taking the smaller and the larger time serves both directions; the records are called in
        // ascending time even when moving back.
        const auto end = m_records.upper_bound(std::max(llFrom, llTo));
        for (auto it = m_records.lower_bound(std::min(llFrom, llTo)); it != end; ++it)
            passed.push_back(it->second);
    }
    lock.unlock();

    const CComVariant vCause(static_cast<LONG>((llFrom > llTo ? QVPC_TIME_EVENT_MovedBackwards : 0) |
                                               (bSeek ? QVPC_TIME_EVENT_MovedBySeek : 0)));
    for (const auto& pRecord : passed)
    {
        if (!pRecord->bRegistered) // An earlier callback has removed it.
            continue;
        pRecord->callback(vCause, pRecord->vUserData);
        // Without one of these flags an event ends with the first seek that passes it, whereas
        // normal playback leaves it registered.
        if (bSeek && !(pRecord->lFlags & (QVPC_TIME_EVENT_KeepAfterSeek | QVPC_TIME_EVENT_Permanent)))
            Unregister(pRecord->llCookie);
    }
}
