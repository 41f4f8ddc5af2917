// Objects on a method's stack that log when it is left. The macros of Log.h make them.
#pragma once

#include "RuntimeLogger/Records.h"
#include "RuntimeLogger/ValueText.h"

#include <exception>

namespace QVRuntimeLogger
{

// What the scope loggers share: the place and severity of their records.
class CScopeLogger
{
public:
    CScopeLogger(const CScopeLogger&) = delete;
    CScopeLogger& operator=(const CScopeLogger&) = delete;

protected:
    CScopeLogger(Severity severity, const CallSite& site) : m_severity(severity), m_site(site) {}
    ~CScopeLogger() = default;

    template <class MakeText>
    void Log(const MakeText& makeText) const noexcept
    {
        if (!IsThreadLoggerAvailable())
            return;
        const CLastErrorKeeper lastError;
        try
        {
            LogText(m_severity, m_site, makeText().c_str());
        }
        catch (const std::exception&)
        {
            // The record is dropped.
        }
    }

    const Severity m_severity;
    const CallSite m_site;
};

// Logs entry to a method, and the exit with the time between them.
class CMethodScopeLogger : CScopeLogger
{
public:
    CMethodScopeLogger(Severity severity, const CallSite& site) noexcept;

    template <class MakeText>
    CMethodScopeLogger(Severity severity, const CallSite& site, const MakeText& makeText) noexcept
        : CScopeLogger(severity, site)
    {
        Log([&] { return m_text = makeText(); });
        StartClock();
    }

    ~CMethodScopeLogger();

private:
    void StartClock() noexcept;

    std::wstring m_text;
    LONGLONG m_startTick = 0;
};

// Logs the value that a method hands back through a pointer.
template <class T, class Converter = DefaultStringConverter>
class LogOutParameterOnExit : CScopeLogger
{
public:
    LogOutParameterOnExit(const T* pValue, const wchar_t* name, Severity severity, const CallSite& site) noexcept
        : CScopeLogger(severity, site), m_name(name ? name : L""), m_pValue(pValue)
    {
        if (!m_pValue)
            Log([this] { return FormatToWString(L"out parameter %s pointer is NULL", m_name); });
    }

    ~LogOutParameterOnExit()
    {
        if (m_pValue)
            Log([this] {
                return FormatToWString(L"return with out parameter %s = %s", m_name, Converter::ToString(*m_pValue));
            });
    }

private:
    const wchar_t* const m_name;
    const T* const m_pValue;
};

} // namespace QVRuntimeLogger

// Logs when a method's HRESULT has turned into a failure by the time the method is left.
class CExitScopeHResultLogger : QVRuntimeLogger::CScopeLogger
{
public:
    // The context text must outlive the watcher.
    CExitScopeHResultLogger(HRESULT& hr, QVRuntimeLogger::Severity severity, const QVRuntimeLogger::CallSite& site,
                            const wchar_t* context = nullptr) noexcept;
    ~CExitScopeHResultLogger();

    // Stores a result that is about to be returned in the watched variable.
    HRESULT operator()(HRESULT hr) const { return m_hr = hr; }

private:
    const wchar_t* const m_context;
    HRESULT& m_hr;
    const bool m_failedAtStart;
};
