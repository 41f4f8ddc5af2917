/*
 * Sends a member's value to the calling thread's logger; without one, nothing happens.
 */
#include "RuntimeLogger/LoggedMember.h"

#include "RuntimeLogger/StringManager.h"
#include "RuntimeLogger/ThreadLogger.h"

void QVRuntimeLogger::LogMemberValue(const MemberIdentity& member, const std::wstring& value, bool alive) noexcept
{
    using CComUtils::NullToEmpty;
    if (IQVRuntimeLoggerAPI* pLogger = GetRuntimeLogger())
    {
        // The owner's address goes out as an integer that identifies the object. Null texts become
        // empty ones.
        pLogger->LogMemberValue(member.severity, NullToEmpty(member.category), GetCurrentProcessId(),
                                GetCurrentThreadId(), NullToEmpty(member.ownerClass),
                                reinterpret_cast<std::intptr_t>(member.owner), NullToEmpty(member.name), value.c_str(),
                                alive);
    }
}
