// The demultiplexer's own two diagnostic outputs; it does not use the runtime logger. In the formats, %s is a wide text.
#pragma once

#include "Platform/Com/Win32.h"

#include <mutex>

namespace Demultiplexer
{
// To the debugger, cut at 1023 characters.
void DemuxTrace(const wchar_t* format, ...);

enum LogLevel : unsigned
{
    LogControl = 4,
    LogDetail = 5,
    LogEverySample = 6
};

class CLogFile
{
public:
    struct Options
    {
        unsigned threshold = 0; // The highest level that is written.
        bool bDebuggerCopy = false;
        bool bFlush = false;
        HANDLE hFile = INVALID_HANDLE_VALUE; // Not owned.
    };

    explicit CLogFile(const Options& options) : m_options(options) {}

    bool Takes(unsigned level) const { return level <= m_options.threshold; }
    void Log(unsigned level, const wchar_t* text);

private:
    const Options m_options;
    std::mutex m_lock;
};

// To the process's log, cut at 8191 characters. That log is silent until a developer changes its options.
void LogPrintf(unsigned level, const wchar_t* format, ...);
} // namespace Demultiplexer
