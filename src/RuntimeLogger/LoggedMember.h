// A member whose every change is reported to the logging host, which can so show the live objects and their state.
#pragma once

#include "RuntimeLogger/Log.h"

#include <cstdint>
#include <utility>

namespace QVRuntimeLogger
{

// Whose member a value is. The texts must outlive the member.
struct MemberIdentity
{
    const wchar_t* name;
    Severity severity;
    const wchar_t* category;
    const void* owner;
    const wchar_t* ownerClass;
};

void LogMemberValue(const MemberIdentity& member, const std::wstring& value, bool alive) noexcept;

// A member with an empty name and the value 0 records its owner's lifetime. The owner guards it like any other member.
template <class T, class Converter = DefaultStringConverter>
class LoggedMember
{
public:
    LoggedMember(T value, const wchar_t* name, Severity severity, const wchar_t* category, const void* owner,
                 const wchar_t* ownerClass)
        : m_value(std::move(value)), m_identity{name, severity, category, owner, ownerClass}
    {
        LogValue();
    }

    LoggedMember(const LoggedMember&) = delete;
    LoggedMember& operator=(const LoggedMember&) = delete;
    ~LoggedMember() { Report(false); }

    LoggedMember& operator=(T value)
    {
        if (std::exchange(m_value, std::move(value)) != m_value)
            LogValue();
        return *this;
    }

    const T& Get() const { return m_value; }
    operator const T&() const { return m_value; }

    void LogValue() const noexcept { Report(true); }

private:
    void Report(bool alive) const noexcept
    {
        QV_WHEN_LOGGING(LogMemberValue(m_identity, Converter::ToString(m_value), alive));
    }

    T m_value;
    const MemberIdentity m_identity;
};

} // namespace QVRuntimeLogger
