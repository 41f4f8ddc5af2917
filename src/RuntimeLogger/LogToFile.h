// The built-in sink: appends one line of UTF-8 a record to the file named by the registry value "LogFile".
#pragma once

#include "Outside/RuntimeLogger.h"

#include <mutex>

namespace QVRuntimeLogger
{

// Meant for static storage: it counts no references.
class CLogToFile : public IQVRuntimeLogger
{
public:
    CLogToFile();
    CLogToFile(const CLogToFile&) = delete;
    CLogToFile& operator=(const CLogToFile&) = delete;

    bool IsEnabled() const { return m_hFile != INVALID_HANDLE_VALUE; }

    STDMETHODIMP QueryInterface(REFIID iid, void** ppObject) override;
    STDMETHODIMP_(ULONG) AddRef() override { return 2; }
    STDMETHODIMP_(ULONG) Release() override { return 2; }

    STDMETHODIMP Log(LONG severity, BSTR category, LONG processId, LONG threadId, BSTR file, LONG line, BSTR function,
                     BSTR message) override;
    // Profiles and member values are of use only to a logging host.
    STDMETHODIMP LogProfile(LONG, BSTR, LONG, BSTR, LONG, BSTR, BSTR, LONGLONG, double, double, double) override
    {
        return S_OK;
    }
    STDMETHODIMP LogMemberValue(LONG, BSTR, LONG, LONG, BSTR, LONGLONG, BSTR, BSTR, VARIANT_BOOL) override
    {
        return S_OK;
    }

    virtual ~CLogToFile();

private:
    HANDLE m_hFile = INVALID_HANDLE_VALUE;
    std::mutex m_writeLock;
};

} // namespace QVRuntimeLogger
