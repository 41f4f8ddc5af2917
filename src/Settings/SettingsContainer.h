// The typed store behind every settings accessor. A change is checked, stored, announced to the change callbacks, and
// rolled back when one of them refuses it. Null and empty strings are treated alike throughout.
#pragma once

#include "Platform/Com/Com.h"
#include "Settings/SettingsCallbacks.h"

#include <array>
#include <map>
#include <mutex>
#include <optional>
#include <vector>

enum class SettingField
{
    Current,
    Default,
    Minimum,
    Maximum,
    Step, // Announced to hosts, never enforced.
    Text,
};

class CSettingsContainer
{
public:
    CSettingsContainer();
    virtual ~CSettingsContainer() = default;
    CSettingsContainer(const CSettingsContainer&) = delete;
    CSettingsContainer& operator=(const CSettingsContainer&) = delete;

    // A maximum below the minimum means that no range applies.
    HRESULT AddProperty(LPCWSTR pszId, const SettingValue& defaultValue, const SettingValue& minimum,
                        const SettingValue& maximum, const SettingValue& step, const SettingValue& text);
    HRESULT AddProperty(LPCWSTR pszId, long lDefault, long lMinimum, long lMaximum, long lStep, LPCWSTR pszText);
    HRESULT AddProperty(LPCWSTR pszId, double dDefault, double dMinimum, double dMaximum, double dStep,
                        LPCWSTR pszText);
    HRESULT AddProperty(LPCWSTR pszId, bool bDefault);
    // The setting takes any string until it has an allowed value.
    HRESULT AddEnumProperty(LPCWSTR pszId, LPCWSTR pszDefault);
    HRESULT AddAllowedValue(LPCWSTR pszId, LPCWSTR pszValue);

    // The caller presets the value with the alternative it expects; a field of another one gives E_UNEXPECTED.
    HRESULT GetProperty(LPCWSTR pszId, SettingValue& value, SettingField eField) const;
    HRESULT GetLongProperty(LPCWSTR pszId, long* plValue, SettingField eField) const;
    HRESULT GetDoubleProperty(LPCWSTR pszId, double* pdValue, SettingField eField) const;
    HRESULT GetBoolProperty(LPCWSTR pszId, bool* pbValue, SettingField eField) const;
    HRESULT GetBoolProperty(LPCWSTR pszId, VARIANT_BOOL* pbValue) const;
    HRESULT GetBoolDefault(LPCWSTR pszId, VARIANT_BOOL* pbValue) const;
    HRESULT GetPropertyText(LPCWSTR pszId, BSTR* pbstrText) const;
    HRESULT GetEnumProperty(LPCWSTR pszId, BSTR* pbstrValue) const;
    HRESULT GetEnumDefault(LPCWSTR pszId, BSTR* pbstrValue) const;
    HRESULT GetEnumCount(LPCWSTR pszId, long* plCount) const;
    HRESULT GetEnumItem(LPCWSTR pszId, long lIndex, BSTR* pbstrValue) const;

    // S_FALSE: a callback refused the change and the old value is back in force.
    HRESULT SetProperty(LPCWSTR pszId, const SettingValue& value);
    HRESULT SetLongProperty(LPCWSTR pszId, long lValue);
    HRESULT SetDoubleProperty(LPCWSTR pszId, double dValue);
    HRESULT SetBoolProperty(LPCWSTR pszId, bool bValue);
    HRESULT SetBoolProperty(LPCWSTR pszId, VARIANT_BOOL bValue);
    HRESULT SetEnumProperty(LPCWSTR pszId, LPCWSTR pszValue);

    // An empty identifier stands for every setting. The callback runs on the writing thread; it is disconnected when
    // the registration is released, which waits for a change in progress on another thread.
    [[nodiscard]] std::shared_ptr<CSettingsCallbackRegistration> RegisterCallback(LPCWSTR pszId,
                                                                                  SettingChangedCallback callback);

    static std::wstring ValueToString(const SettingValue& value);

private:
    struct SettingRecord
    {
        SettingValue& operator[](SettingField eField) { return fields[static_cast<size_t>(eField)]; }
        const SettingValue& operator[](SettingField eField) const { return fields[static_cast<size_t>(eField)]; }
        bool IsEnumerated() const;
        bool Accepts(const SettingValue& value) const;

        std::array<SettingValue, 6> fields; // By SettingField.
        std::vector<SettingValue> allowedValues;
    };

    static HRESULT LoggingSetPropertyCallback(const std::wstring& id, const SettingValue& oldValue,
                                              const SettingValue& newValue);

    std::optional<SettingRecord> CopyRecord(LPCWSTR pszId) const;
    void StoreCurrent(LPCWSTR pszId, SettingValue value);
    template <typename T>
    HRESULT GetTyped(LPCWSTR pszId, T* pValue, SettingField eField) const;
    HRESULT GetVariantBool(LPCWSTR pszId, VARIANT_BOOL* pbValue, SettingField eField) const;
    HRESULT GetString(LPCWSTR pszId, BSTR* pbstrValue, SettingField eField) const;

    // A change holds the callbacks' lock throughout, and its callbacks take the content handler's lock. The handler
    // reads every container under that lock, so readers take only this one, which is never held across a call.
    mutable std::mutex m_valuesLock;
    std::map<std::wstring, SettingRecord, std::less<>> m_settings;

    const std::shared_ptr<CSettingsCallbacks> m_pCallbacks;
    const std::shared_ptr<CSettingsCallbackRegistration> m_pLoggingRegistration;
};
