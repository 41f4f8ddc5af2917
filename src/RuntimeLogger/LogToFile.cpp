/*
 * Writes log records as UTF-8 lines to a file whose path comes from the registry. The constructor
 * reads the path and opens the file once; without a path or a usable file the sink stays disabled,
 * and Log then succeeds without doing anything.
 */
#include "RuntimeLogger/LogToFile.h"

#include "Platform/Com/Com.h"
#include "RuntimeLogger/StringManager.h"
#include "RuntimeLogger/Text.h"

#include <vector>

namespace QVRuntimeLogger
{
namespace
{

std::wstring ReadLogFilePath()
{
    HKEY hKey = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Zolt\\QVRuntimeLogger", 0, KEY_QUERY_VALUE, &hKey) !=
        ERROR_SUCCESS)
        return {};
    const ScopeExit closeKey([hKey] { RegCloseKey(hKey); });

    // Passes from the first query to the second: the first, without a buffer, stores the size in
    // bytes, and the second takes it as the buffer's limit. A value that has grown in between
    // fails the second query and gives an empty path.
    DWORD size = 0;
    const auto query = [&](void* buffer) {
        DWORD type = REG_NONE;
        return RegQueryValueExW(hKey, L"LogFile", nullptr, &type, static_cast<BYTE*>(buffer), &size) == ERROR_SUCCESS &&
               type == REG_SZ;
    };
    if (!query(nullptr))
        return {};

    // One character more, as the value may be stored without a terminator.
    std::vector<wchar_t> path((size + 1) / 2 + 1);
    // A value of 10 bytes gets (10 + 1) / 2 + 1 = 6 zeroed characters, so its 5 are followed by a
    // terminator.
    return query(path.data()) ? path.data() : L"";
}

} // namespace

CLogToFile::CLogToFile()
{
    // Append-only access puts every write at the end, also when other processes log to the same file.
    if (const std::wstring path = ReadLogFilePath(); !path.empty())
    {
        // OPEN_ALWAYS keeps the content of an existing file. On failure CreateFileW returns
        // INVALID_HANDLE_VALUE, the member's initial value, so IsEnabled covers both cases.
        m_hFile = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    }
}

CLogToFile::~CLogToFile()
{
    if (IsEnabled())
        CloseHandle(m_hFile);
}

STDMETHODIMP CLogToFile::QueryInterface(REFIID iid, void** ppObject)
{
    if (!ppObject)
        return E_POINTER;
    *ppObject = iid == __uuidof(IUnknown) || iid == __uuidof(IQVRuntimeLogger) ? this : nullptr;
    return *ppObject ? S_OK : E_NOINTERFACE;
}

// The try block spans the whole body because no C++ exception may cross a COM interface.
STDMETHODIMP CLogToFile::Log(LONG severity, BSTR category, LONG processId, LONG threadId, BSTR file, LONG line,
                             BSTR function, BSTR message)
try
{
    using CComUtils::NullToEmpty;
    if (!IsEnabled())
        return S_OK;

    // The line is formatted before the lock is taken, so threads wait for each other only during
    // the write.
    const std::string text =
        ToNarrow(FormatToWString(L"SEV: %d, CAT: %s, PID: %d, TID: %d, FILE: %s, LINE: %d, FUNC: %s, MSG: %s\r\n",
                                 severity, NullToEmpty(category), processId, threadId, NullToEmpty(file), line,
                                 NullToEmpty(function), NullToEmpty(message)),
                 CP_UTF8);

    const std::scoped_lock lock(m_writeLock);
    DWORD written = 0;
    WriteFile(m_hFile, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    return S_OK;
}
catch (const std::exception&)
{
    return E_OUTOFMEMORY;
}

} // namespace QVRuntimeLogger
