#include "TransportStream/Demultiplexer/Diagnostics.h"

#include "RuntimeLogger/StringManager.h"

#include <array>
#include <cstdarg>

namespace Demultiplexer
{
namespace
{
CLogFile g_log({});

template <size_t Size>
std::array<wchar_t, Size> FormatAndCut(const wchar_t* format, va_list arguments)
{
    std::array<wchar_t, Size> text{};
    _vsnwprintf(text.data(), Size - 1, format, arguments);
    return text;
}
} // namespace

void DemuxTrace(const wchar_t* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    OutputDebugStringW(FormatAndCut<1024>(format, arguments).data());
    va_end(arguments);
}

void LogPrintf(unsigned level, const wchar_t* format, ...)
{
    if (!g_log.Takes(level))
        return;
    va_list arguments;
    va_start(arguments, format);
    g_log.Log(level, FormatAndCut<8192>(format, arguments).data());
    va_end(arguments);
}

void CLogFile::Log(unsigned level, const wchar_t* text)
{
    if (!Takes(level))
        return;

    const std::scoped_lock lock(m_lock);
    if (m_options.hFile != INVALID_HANDLE_VALUE)
    {
        SYSTEMTIME now{};
        GetLocalTime(&now);
        const std::string line =
            ToNarrow(FormatToWString(L"%02d:%02d:%02d [0x%04x 0x%04x] [Level %d]: %s\r\n", now.wHour, now.wMinute,
                                     now.wSecond, GetCurrentProcessId(), GetCurrentThreadId(), level, text),
                     CP_ACP);
        DWORD written = 0;
        SetFilePointer(m_options.hFile, 0, nullptr, FILE_END);
        WriteFile(m_options.hFile, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        if (m_options.bFlush)
            FlushFileBuffers(m_options.hFile);
    }
    if (m_options.bDebuggerCopy)
        OutputDebugStringW((std::wstring(text) + L'\n').c_str());
}
} // namespace Demultiplexer
