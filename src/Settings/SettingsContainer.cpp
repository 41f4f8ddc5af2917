#include "Settings/SettingsContainer.h"

#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/ValueText.h"

#include <algorithm>

namespace
{
constexpr const wchar_t* kTypeNames[] = {L"std::wstring", L"long", L"__int64", L"double", L"bool"};
static_assert(std::size(kTypeNames) == std::variant_size_v<SettingValue>);

bool IsEmpty(LPCWSTR psz)
{
    return !psz || !*psz;
}

std::wstring ToString(LPCWSTR psz)
{
    return psz ? psz : L"";
}

HRESULT CopyToBstr(const SettingValue& value, BSTR* pbstr)
{
    const auto* pText = std::get_if<std::wstring>(&value);
    if (!pText)
        return E_UNEXPECTED;

    *pbstr = SysAllocString(pText->c_str());
    return *pbstr ? S_OK : E_OUTOFMEMORY;
}
} // namespace

bool CSettingsContainer::SettingRecord::IsEnumerated() const
{
    return std::holds_alternative<std::wstring>((*this)[SettingField::Current]);
}

bool CSettingsContainer::SettingRecord::Accepts(const SettingValue& value) const
{
    if (std::holds_alternative<bool>(value))
        return true;
    if (IsEnumerated())
        return allowedValues.empty() || std::ranges::find(allowedValues, value) != allowedValues.end();

    // Asked this way round, a NaN is outside every range.
    const SettingValue& minimum = (*this)[SettingField::Minimum];
    const SettingValue& maximum = (*this)[SettingField::Maximum];
    return maximum < minimum || (minimum <= value && value <= maximum);
}

CSettingsContainer::CSettingsContainer()
    : m_pCallbacks(std::make_shared<CSettingsCallbacks>()),
      m_pLoggingRegistration(RegisterCallback(nullptr, LoggingSetPropertyCallback))
{
}

HRESULT CSettingsContainer::AddProperty(LPCWSTR pszId, const SettingValue& defaultValue, const SettingValue& minimum,
                                        const SettingValue& maximum, const SettingValue& step, const SettingValue& text)
try
{
    if (IsEmpty(pszId))
        return E_INVALIDARG;

    {
        SettingRecord record{{defaultValue, defaultValue, minimum, maximum, step, text}, {}};
        const std::scoped_lock lock(m_valuesLock);
        if (!m_settings.try_emplace(pszId, std::move(record)).second)
            return E_INVALIDARG;
    }
    QV_LOG_INFO(L"Added seting %s with default value %s", pszId, ValueToString(defaultValue).c_str());
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CSettingsContainer::AddProperty(LPCWSTR pszId, long lDefault, long lMinimum, long lMaximum, long lStep,
                                        LPCWSTR pszText)
try
{
    return AddProperty(pszId, SettingValue(lDefault), lMinimum, lMaximum, lStep, ToString(pszText));
}
QV_CATCH_RETURN()

HRESULT CSettingsContainer::AddProperty(LPCWSTR pszId, double dDefault, double dMinimum, double dMaximum, double dStep,
                                        LPCWSTR pszText)
try
{
    return AddProperty(pszId, SettingValue(dDefault), dMinimum, dMaximum, dStep, ToString(pszText));
}
QV_CATCH_RETURN()

HRESULT CSettingsContainer::AddProperty(LPCWSTR pszId, bool bDefault)
{
    const SettingValue unused = false;
    return AddProperty(pszId, bDefault, unused, unused, unused, unused);
}

HRESULT CSettingsContainer::AddEnumProperty(LPCWSTR pszId, LPCWSTR pszDefault)
try
{
    if (IsEmpty(pszDefault))
        return E_INVALIDARG;

    const SettingValue unused = std::wstring();
    return AddProperty(pszId, ToString(pszDefault), unused, unused, unused, unused);
}
QV_CATCH_RETURN()

HRESULT CSettingsContainer::AddAllowedValue(LPCWSTR pszId, LPCWSTR pszValue)
try
{
    const std::scoped_lock lock(m_valuesLock);
    const auto it = m_settings.find(ToString(pszId));
    if (it == m_settings.end() || IsEmpty(pszValue))
        return E_INVALIDARG;

    SettingRecord& record = it->second;
    const SettingValue value = ToString(pszValue);
    if (std::ranges::find(record.allowedValues, value) != record.allowedValues.end())
        return E_INVALIDARG;
    if (!record.IsEnumerated())
        return E_UNEXPECTED;

    record.allowedValues.push_back(value);
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CSettingsContainer::GetProperty(LPCWSTR pszId, SettingValue& value, SettingField eField) const
try
{
    const auto record = CopyRecord(pszId);
    if (!record)
        return E_INVALIDARG;
    if ((*record)[eField].index() != value.index())
        return E_UNEXPECTED;

    value = (*record)[eField];
    return S_OK;
}
QV_CATCH_RETURN()

template <typename T>
HRESULT CSettingsContainer::GetTyped(LPCWSTR pszId, T* pValue, SettingField eField) const
{
    if (!pValue)
        return E_INVALIDARG;

    SettingValue value = T{};
    const HRESULT hr = GetProperty(pszId, value, eField);
    *pValue = std::get<T>(value);
    return hr;
}

HRESULT CSettingsContainer::GetLongProperty(LPCWSTR pszId, long* plValue, SettingField eField) const
{
    return GetTyped(pszId, plValue, eField);
}

HRESULT CSettingsContainer::GetDoubleProperty(LPCWSTR pszId, double* pdValue, SettingField eField) const
{
    return GetTyped(pszId, pdValue, eField);
}

HRESULT CSettingsContainer::GetBoolProperty(LPCWSTR pszId, bool* pbValue, SettingField eField) const
{
    return GetTyped(pszId, pbValue, eField);
}

HRESULT CSettingsContainer::GetBoolProperty(LPCWSTR pszId, VARIANT_BOOL* pbValue) const
{
    return GetVariantBool(pszId, pbValue, SettingField::Current);
}

HRESULT CSettingsContainer::GetBoolDefault(LPCWSTR pszId, VARIANT_BOOL* pbValue) const
{
    return GetVariantBool(pszId, pbValue, SettingField::Default);
}

HRESULT CSettingsContainer::GetPropertyText(LPCWSTR pszId, BSTR* pbstrText) const
{
    return GetString(pszId, pbstrText, SettingField::Text);
}

HRESULT CSettingsContainer::GetEnumProperty(LPCWSTR pszId, BSTR* pbstrValue) const
{
    return GetString(pszId, pbstrValue, SettingField::Current);
}

HRESULT CSettingsContainer::GetEnumDefault(LPCWSTR pszId, BSTR* pbstrValue) const
{
    return GetString(pszId, pbstrValue, SettingField::Default);
}

HRESULT CSettingsContainer::GetEnumCount(LPCWSTR pszId, long* plCount) const
try
{
    if (!plCount)
        return E_INVALIDARG;
    *plCount = 0;

    const auto record = CopyRecord(pszId);
    if (!record)
        return E_INVALIDARG;
    if (!record->IsEnumerated())
        return E_UNEXPECTED;

    *plCount = static_cast<long>(record->allowedValues.size());
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CSettingsContainer::GetEnumItem(LPCWSTR pszId, long lIndex, BSTR* pbstrValue) const
try
{
    if (!pbstrValue)
        return E_INVALIDARG;
    *pbstrValue = nullptr;

    long lCount = 0;
    if (const HRESULT hr = GetEnumCount(pszId, &lCount); FAILED(hr))
        return hr;
    if (lIndex < 0 || lIndex >= lCount)
        return E_INVALIDARG;

    return CopyToBstr(CopyRecord(pszId)->allowedValues[lIndex], pbstrValue); // Nothing is ever removed.
}
QV_CATCH_RETURN()

HRESULT CSettingsContainer::SetProperty(LPCWSTR pszId, const SettingValue& value)
try
{
    if (IsEmpty(pszId))
        return E_INVALIDARG;

    const auto lock = m_pCallbacks->Lock();
    const auto record = CopyRecord(pszId);
    if (!record)
    {
        QV_LOG_ERROR(L"property not registered: %s", pszId);
        return E_INVALIDARG;
    }

    const SettingValue& oldValue = (*record)[SettingField::Current];
    if (value.index() != oldValue.index())
    {
        QV_LOG_ERROR(L"property is of different type: %s instead of %s", kTypeNames[value.index()],
                     kTypeNames[oldValue.index()]);
        return E_UNEXPECTED;
    }
    if (!record->Accepts(value))
    {
        QV_LOG_ERROR(L"property value for %s is invalid: %s", pszId, ValueToString(value).c_str());
        return E_INVALIDARG;
    }

    StoreCurrent(pszId, value);
    if (m_pCallbacks->Announce(pszId, oldValue, value))
        return S_OK;

    QV_LOG_INFO(L"Could not apply setting via callbacks, resetting to old value");
    StoreCurrent(pszId, oldValue);
    m_pCallbacks->Announce(pszId, value, oldValue);
    return S_FALSE;
}
QV_CATCH_RETURN()

HRESULT CSettingsContainer::SetLongProperty(LPCWSTR pszId, long lValue)
{
    return SetProperty(pszId, lValue);
}

HRESULT CSettingsContainer::SetDoubleProperty(LPCWSTR pszId, double dValue)
{
    return SetProperty(pszId, dValue);
}

HRESULT CSettingsContainer::SetBoolProperty(LPCWSTR pszId, bool bValue)
{
    return SetProperty(pszId, bValue);
}

HRESULT CSettingsContainer::SetBoolProperty(LPCWSTR pszId, VARIANT_BOOL bValue)
{
    return SetProperty(pszId, bValue != VARIANT_FALSE);
}

HRESULT CSettingsContainer::SetEnumProperty(LPCWSTR pszId, LPCWSTR pszValue)
try
{
    return IsEmpty(pszValue) ? E_INVALIDARG : SetProperty(pszId, ToString(pszValue));
}
QV_CATCH_RETURN()

std::shared_ptr<CSettingsCallbackRegistration> CSettingsContainer::RegisterCallback(LPCWSTR pszId,
                                                                                    SettingChangedCallback callback)
{
    const long lCookie = m_pCallbacks->RegisterCallback(ToString(pszId), std::move(callback));
    return std::make_shared<CSettingsCallbackRegistration>(lCookie, m_pCallbacks);
}

std::wstring CSettingsContainer::ValueToString(const SettingValue& value)
{
    return std::visit([](const auto& content) { return QVRuntimeLogger::DefaultStringConverter::ToString(content); },
                      value);
}

HRESULT CSettingsContainer::LoggingSetPropertyCallback(const std::wstring& id, const SettingValue& oldValue,
                                                       const SettingValue& newValue)
{
    QV_LOG_INFO(L"Setting %s changed from %s to %s", id.c_str(), ValueToString(oldValue).c_str(),
                ValueToString(newValue).c_str());
    return S_OK;
}

std::optional<CSettingsContainer::SettingRecord> CSettingsContainer::CopyRecord(LPCWSTR pszId) const
{
    const std::scoped_lock lock(m_valuesLock);
    const auto it = m_settings.find(ToString(pszId));
    return it == m_settings.end() ? std::nullopt : std::optional(it->second);
}

void CSettingsContainer::StoreCurrent(LPCWSTR pszId, SettingValue value)
{
    const std::scoped_lock lock(m_valuesLock);
    m_settings.find(pszId)->second[SettingField::Current] = std::move(value);
}

HRESULT CSettingsContainer::GetVariantBool(LPCWSTR pszId, VARIANT_BOOL* pbValue, SettingField eField) const
{
    if (!pbValue)
        return E_POINTER;

    bool bValue = false;
    const HRESULT hr = GetBoolProperty(pszId, &bValue, eField);
    *pbValue = bValue ? VARIANT_TRUE : VARIANT_FALSE;
    return hr;
}

HRESULT CSettingsContainer::GetString(LPCWSTR pszId, BSTR* pbstrValue, SettingField eField) const
{
    if (!pbstrValue)
        return E_INVALIDARG;
    *pbstrValue = nullptr;

    SettingValue value = std::wstring();
    const HRESULT hr = GetProperty(pszId, value, eField);
    return FAILED(hr) ? hr : CopyToBstr(value, pbstrValue);
}
