// The change callbacks of one settings container, and the handle that keeps a callback connected.
#pragma once

#include "Platform/Com/Com.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <variant>

using SettingValue = std::variant<std::wstring, long, LONGLONG, double, bool>;

// A failure refuses the change. The callback is then called once more, with the refused and the restored value.
using SettingChangedCallback =
    std::function<HRESULT(const std::wstring& id, const SettingValue& oldValue, const SettingValue& newValue)>;

class CSettingsCallbacks
{
public:
    // Serialises changes and (un)registrations. It is recursive: a callback may write or unregister.
    [[nodiscard]] std::unique_lock<std::recursive_mutex> Lock() { return std::unique_lock(m_lock); }

    long RegisterCallback(std::wstring id, SettingChangedCallback callback);
    void UnregisterCallback(long lCookie);

    // Calls the callbacks for every setting, then those for this one. False when any of them refused.
    bool Announce(const std::wstring& id, const SettingValue& oldValue, const SettingValue& newValue);

private:
    struct Entry
    {
        long lCookie;
        SettingChangedCallback callback;
    };
    using Entries = std::multimap<std::wstring, Entry>;

    Entries::iterator Find(long lCookie);

    std::recursive_mutex m_lock;
    long m_lLastCookie = 0;
    Entries m_entries;
};

// Destroying it disconnects the callback. It may outlive its container.
class CSettingsCallbackRegistration
{
public:
    CSettingsCallbackRegistration(long lCookie, std::weak_ptr<CSettingsCallbacks> pCallbacks);
    ~CSettingsCallbackRegistration();
    CSettingsCallbackRegistration(const CSettingsCallbackRegistration&) = delete;
    CSettingsCallbackRegistration& operator=(const CSettingsCallbackRegistration&) = delete;

private:
    const long m_lCookie;
    const std::weak_ptr<CSettingsCallbacks> m_pCallbacks;
};
