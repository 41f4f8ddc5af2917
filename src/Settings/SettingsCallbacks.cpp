#include "Settings/SettingsCallbacks.h"

#include <algorithm>
#include <vector>

namespace
{
// A callback that runs out of memory has not applied the change.
HRESULT Call(const SettingChangedCallback& callback, const std::wstring& id, const SettingValue& oldValue,
             const SettingValue& newValue)
try
{
    return callback(id, oldValue, newValue);
}
QV_CATCH_RETURN()
} // namespace

long CSettingsCallbacks::RegisterCallback(std::wstring id, SettingChangedCallback callback)
{
    const auto lock = Lock();
    do
    {
        m_lLastCookie = static_cast<long>(static_cast<unsigned long>(m_lLastCookie) + 1);
    } while (Find(m_lLastCookie) != m_entries.end());

    m_entries.emplace(std::move(id), Entry{m_lLastCookie, std::move(callback)});
    return m_lLastCookie;
}

void CSettingsCallbacks::UnregisterCallback(long lCookie)
{
    const auto lock = Lock();
    if (const auto it = Find(lCookie); it != m_entries.end())
        m_entries.erase(it);
}

bool CSettingsCallbacks::Announce(const std::wstring& id, const SettingValue& oldValue, const SettingValue& newValue)
{
    const auto lock = Lock();

    // A copy, because a callback may unregister itself or another.
    std::vector<Entry> due;
    for (const std::wstring& key : {std::wstring(), id})
    {
        for (auto [it, end] = m_entries.equal_range(key); it != end; ++it)
            due.push_back(it->second);
    }

    bool bAccepted = true;
    for (const Entry& entry : due)
    {
        if (Find(entry.lCookie) != m_entries.end() && FAILED(Call(entry.callback, id, oldValue, newValue)))
            bAccepted = false;
    }
    return bAccepted;
}

CSettingsCallbacks::Entries::iterator CSettingsCallbacks::Find(long lCookie)
{
    return std::ranges::find(m_entries, lCookie, [](const auto& entry) { return entry.second.lCookie; });
}

CSettingsCallbackRegistration::CSettingsCallbackRegistration(long lCookie, std::weak_ptr<CSettingsCallbacks> pCallbacks)
    : m_lCookie(lCookie), m_pCallbacks(std::move(pCallbacks))
{
}

CSettingsCallbackRegistration::~CSettingsCallbackRegistration()
{
    if (const auto pCallbacks = m_pCallbacks.lock())
        pCallbacks->UnregisterCallback(m_lCookie);
}
