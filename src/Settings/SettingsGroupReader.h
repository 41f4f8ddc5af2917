// Reads one group of settings from a registry. After the first failure, of the request for the accessor or of a getter,
// no further getter runs and every read yields its fallback.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/SettingsAccessorRegistry.h"
#include "RuntimeLogger/Log.h"
#include "Settings/GraphSettingValue.h"
#include "Settings/SettingChoices.h"

#include <optional>
#include <string>
#include <type_traits>

template <typename Accessor>
HRESULT GetSettingsInterfaceFromRegistry(IQVPCSettingsAccessorRegistry* pSARegistry, Accessor** ppAccessor)
{
    return pSARegistry->GetSettingsAccessor(IID_PPV_ARGS(ppAccessor));
}

template <typename Enum, size_t N>
std::optional<Enum> FindChoice(const SettingChoice<Enum> (&choices)[N], BSTR bstrValue)
{
    const std::wstring_view text(bstrValue, SysStringLen(bstrValue));
    for (const SettingChoice<Enum>& choice : choices)
    {
        if (text == choice.id)
            return choice.value;
    }
    return std::nullopt;
}

template <typename Accessor>
class CSettingsGroupReader
{
public:
    template <typename T>
    using Getter = HRESULT (STDMETHODCALLTYPE Accessor::*)(T*);

    explicit CSettingsGroupReader(IQVPCSettingsAccessorRegistry* pSARegistry)
        : m_hr(GetSettingsInterfaceFromRegistry<Accessor>(pSARegistry, &m_pAccessor))
    {
    }

    bool Succeeded() const { return SUCCEEDED(m_hr); }

    template <typename T>
    T Read(Getter<T> getter, std::type_identity_t<T> fallback)
    {
        T value{};
        return Call(getter, &value) ? value : fallback;
    }

    bool ReadFlag(Getter<VARIANT_BOOL> getter, bool bFallback = false)
    {
        return Read(getter, bFallback ? VARIANT_TRUE : VARIANT_FALSE) != VARIANT_FALSE;
    }

    // Null when it was not read.
    CComBSTR ReadText(Getter<BSTR> getter)
    {
        CComBSTR bstrValue;
        Call(getter, &bstrValue);
        return bstrValue;
    }

    // A text that is none of the choices leaves the field as it is, and is logged as coming from the site: the
    // update that reads the group.
    template <typename Enum, size_t N>
    void ReadChoice(const QVRuntimeLogger::CallSite& site, CGraphSettingValue<Enum>& field, Getter<BSTR> getter,
                    const SettingChoice<Enum> (&choices)[N], const wchar_t* pszErrorFormat)
    {
        const CComBSTR bstrValue = ReadText(getter);
        if (const auto value = FindChoice(choices, bstrValue))
            field.Set(*value);
        else
            QV_LOG_AT(QVRuntimeLogger::Severity::Error, site, pszErrorFormat, static_cast<BSTR>(bstrValue));
    }

    void ReadRange(SettingRange& range, Getter<double> minimum, Getter<double> defaultValue, Getter<double> maximum)
    {
        range.minimum = Read(minimum, range.minimum);
        range.defaultValue = Read(defaultValue, range.defaultValue);
        range.maximum = Read(maximum, range.maximum);
    }

private:
    template <typename T>
    bool Call(Getter<T> getter, std::type_identity_t<T>* pValue)
    {
        if (Succeeded())
            m_hr = ((*m_pAccessor).*getter)(pValue);
        return Succeeded();
    }

    CComPtr<Accessor> m_pAccessor;
    HRESULT m_hr;
};
