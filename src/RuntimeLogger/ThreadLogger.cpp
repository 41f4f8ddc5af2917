#include "RuntimeLogger/ThreadLogger.h"

#include "RuntimeLogger/LogToFile.h"
#include "RuntimeLogger/Records.h"
#include "RuntimeLogger/RuntimeLoggerAPI.h"

namespace QVRuntimeLogger
{
namespace
{

// Constructed before and destroyed after all other static objects, which may log.
[[gnu::init_priority(101)]] CRememberedAnswers g_answers;
[[gnu::init_priority(101)]] CLogToFile g_fileSink;
[[gnu::init_priority(101)]] CRuntimeLoggerTLSManager g_manager;

} // namespace

CRuntimeLoggerTLSManager::~CRuntimeLoggerTLSManager()
{
    TlsFree(m_loggerSlot);
    TlsFree(m_requestedSlot);
}

IQVRuntimeLoggerAPI* CRuntimeLoggerTLSManager::GetThreadLogger() noexcept
{
    return static_cast<IQVRuntimeLoggerAPI*>(TlsGetValue(g_manager.m_loggerSlot));
}

bool CRuntimeLoggerTLSManager::WasLoggerRequested() noexcept
{
    // Without slots no decision could be kept, so no thread asks.
    if (g_manager.m_loggerSlot == TLS_OUT_OF_INDEXES || g_manager.m_requestedSlot == TLS_OUT_OF_INDEXES)
        return true;
    return TlsGetValue(g_manager.m_requestedSlot) != nullptr;
}

IQVRuntimeLoggerAPI* GetThreadLoggerApi() noexcept
try
{
    const std::scoped_lock lock(g_manager.m_creationLock);
    if (CRuntimeLoggerTLSManager::WasLoggerRequested())
        return CRuntimeLoggerTLSManager::GetThreadLogger();

    // Set first: the look-up of the host can dispatch messages to code that logs.
    TlsSetValue(g_manager.m_requestedSlot, reinterpret_cast<void*>(1));

    auto pLogger = std::make_unique<CQVRuntimeLoggerAPI>(g_fileSink.IsEnabled() ? &g_fileSink : nullptr, g_answers);
    if (!pLogger->HasSink())
        return nullptr;

    IQVRuntimeLoggerAPI* pKept = g_manager.m_loggers.emplace_back(std::move(pLogger)).get();
    TlsSetValue(g_manager.m_loggerSlot, pKept);
    return pKept;
}
catch (const std::exception&)
{
    return nullptr;
}

IQVRuntimeLoggerAPI* GetRuntimeLogger() noexcept
{
    const CLastErrorKeeper lastError; // TlsGetValue clears it.
    if (IQVRuntimeLoggerAPI* pLogger = CRuntimeLoggerTLSManager::GetThreadLogger())
        return pLogger;
    return CRuntimeLoggerTLSManager::WasLoggerRequested() ? nullptr : GetThreadLoggerApi();
}

} // namespace QVRuntimeLogger
