/*
 * Logs when a scope ends: CMethodScopeLogger with the time spent, CExitScopeHResultLogger with a
 * failure that arose inside. Both hand Log a lambda that builds the text.
 */
#include "RuntimeLogger/ScopeLoggers.h"

#include "RuntimeLogger/StringManager.h"
#include "RuntimeLogger/ThreadLogger.h"

namespace QVRuntimeLogger
{

CMethodScopeLogger::CMethodScopeLogger(Severity severity, const CallSite& site) noexcept
    : CMethodScopeLogger(severity, site, [] { return std::wstring(); })
{
}

CMethodScopeLogger::~CMethodScopeLogger()
{
    Log([this] {
        // Dereferenced without a test, so Log must run this lambda only on a thread with a logger.
        const IQVRuntimeLoggerAPI& logger = *GetRuntimeLogger();
        const double ticks = static_cast<double>(logger.GetPerformanceCounter() - m_startTick);
        // 15000 ticks at 10000000 a second print as 0.0015, in seconds.
        return FormatToWString(L"%s LEAVING... TIME: %8.4f", m_text, ticks / logger.GetPerformanceFrequency());
    });
}

void CMethodScopeLogger::StartClock() noexcept
{
    if (const IQVRuntimeLoggerAPI* pLogger = GetRuntimeLogger())
        m_startTick = pLogger->GetPerformanceCounter();
}

} // namespace QVRuntimeLogger

CExitScopeHResultLogger::CExitScopeHResultLogger(HRESULT& hr, QVRuntimeLogger::Severity severity,
                                                 const QVRuntimeLogger::CallSite& site, const wchar_t* context) noexcept
    : CScopeLogger(severity, site), m_context(context), m_hr(hr), m_failedAtStart(FAILED(hr))
{
}

CExitScopeHResultLogger::~CExitScopeHResultLogger()
{
    // A scope entered with a failed HRESULT stays silent, even if it leaves with a different
    // failure.
    if (m_failedAtStart || SUCCEEDED(m_hr))
        return;
    Log([this] {
        // The context brings its own space and brackets, so an empty one leaves no gap before the
        // colon.
        const std::wstring context = IsEmptyString(m_context) ? L"" : FormatToWString(L" (%s)", m_context);
        return FormatToWString(L"%s failed on exit scope%s: HRESULT 0x%08x (\"%s\")", m_site.Function(), context, m_hr,
                               HResultToText(m_hr));
    });
}
