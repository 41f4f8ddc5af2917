#include "Main/StreamingSource/SchemeRegistration.h"

#include <shlwapi.h>

namespace
{
constexpr wchar_t kLockName[] = L"vezorozizivodavo_lock_{8C03FB9E-B12E-4683-906A-3AC318863C03}";
constexpr wchar_t kCountName[] = L"vezorozizivodavo_{8C03FB9E-B12E-4683-906A-3AC318863C03}";
constexpr wchar_t kSourcesKey[] = L"Software\\Microsoft\\Windows Media\\WMSDK\\Sources";
constexpr LONG kMaximumCount = 0x0FFFFFFF;
constexpr DWORD kLockTimeoutMs = 10'000;
constexpr DWORD kCountTimeoutMs = 10;

class CCrossProcessLock
{
public:
    CCrossProcessLock()
        : m_semaphore(CreateSemaphoreW(nullptr, 1, 1, kLockName)),
          m_bHeld(WaitForSingleObject(m_semaphore.get(), kLockTimeoutMs) == WAIT_OBJECT_0)
    {
    }

    ~CCrossProcessLock()
    {
        if (m_bHeld)
            ReleaseSemaphore(m_semaphore.get(), 1, nullptr);
    }

    bool IsHeld() const { return m_bHeld; }

private:
    const UniqueHandle m_semaphore;
    const bool m_bHeld;
};
} // namespace

HRESULT CSchemeRegistration::AddRefRegistryKey()
{
    const std::wstring path = GetModule().GetPath();
    const CCrossProcessLock lock;
    if (!lock.IsHeld())
        return E_FAIL;

    UniqueHandle count(CreateSemaphoreW(nullptr, 0, kMaximumCount, kCountName));
    if (GetLastError() == ERROR_ALREADY_EXISTS)
        ReleaseSemaphore(count.get(), 1, nullptr);
    m_count = std::move(count);
    ++m_registrations;

    SHSetValueW(HKEY_CURRENT_USER, kSourcesKey, kStreamingScheme, REG_SZ, path.c_str(),
                static_cast<DWORD>((path.size() + 1) * sizeof(wchar_t)));
    return S_OK;
}

HRESULT CSchemeRegistration::ReleaseRegistryKey()
{
    const CCrossProcessLock lock;
    const DWORD wait = lock.IsHeld() ? WaitForSingleObject(m_count.get(), kCountTimeoutMs) : WAIT_FAILED;
    if (wait == WAIT_TIMEOUT)
        SHDeleteValueW(HKEY_CURRENT_USER, kSourcesKey, kStreamingScheme);
    if (--m_registrations == 0)
        m_count.reset();
    return wait == WAIT_OBJECT_0 || wait == WAIT_TIMEOUT ? S_OK : E_FAIL;
}
