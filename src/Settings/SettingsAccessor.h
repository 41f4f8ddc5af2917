// The pattern of every settings accessor: a settings container with a thin COM face. An accessor lists its settings in
// a tuple named kSettings and declares one block of methods for each with the macros below.
#pragma once

#include "Public/SettingsAccessors.h"
#include "Settings/SettingChoices.h"
#include "Settings/SettingsContainer.h"

#include <span>
#include <tuple>

template <typename T>
struct NumericSetting
{
    HRESULT AddTo(CSettingsContainer& container) const
    {
        return container.AddProperty(id, defaultValue, minimum, maximum, step, L"");
    }

    const wchar_t* id;
    T defaultValue;
    T minimum;
    T maximum;
    T step;
};
using LongSetting = NumericSetting<long>;
using DoubleSetting = NumericSetting<double>;

struct BoolSetting
{
    HRESULT AddTo(CSettingsContainer& container) const { return container.AddProperty(id, defaultValue); }

    const wchar_t* id;
    bool defaultValue;
};

template <typename Enum>
struct EnumSetting
{
    HRESULT AddTo(CSettingsContainer& container) const
    {
        HRESULT hr = container.AddEnumProperty(id, defaultValue);
        for (auto it = choices.begin(); SUCCEEDED(hr) && it != choices.end(); ++it)
            hr = container.AddAllowedValue(id, it->id);
        return hr;
    }

    const wchar_t* id;
    const wchar_t* defaultValue;
    std::span<const SettingChoice<Enum>> choices;
};
template <typename Enum>
EnumSetting(const wchar_t*, const wchar_t*, const SettingChoice<Enum>*) -> EnumSetting<Enum>;

template <typename Group>
class CSettingsAccessor : public Group, public CSettingsContainer, public CComObjectRootEx<CComMultiThreadModel>
{
public:
    using GroupInterface = Group;

    BEGIN_COM_MAP(CSettingsAccessor)
        COM_INTERFACE_ENTRY(Group)
    END_COM_MAP()
};

template <typename Accessor>
HRESULT CreateSettingsAccessor(IUnknown** ppAccessor)
{
    if (!ppAccessor)
        return E_POINTER;
    *ppAccessor = nullptr;

    CComPtr<Accessor> pAccessor;
    HRESULT hr = CreateComObject(&pAccessor);
    const auto add = [&](const auto& setting) {
        if (SUCCEEDED(hr))
            hr = setting.AddTo(*pAccessor);
    };
    std::apply([&](const auto&... settings) { (add(settings), ...); }, Accessor::kSettings);
    return FAILED(hr) ? hr : pAccessor->GetUnknown()->QueryInterface(IID_PPV_ARGS(ppAccessor));
}

// clang-format off
#define QV_SETTING_METHOD(Method, Parameters, Call) STDMETHODIMP Method Parameters override { return Call; }

#define QV_NUMBER_GETTER(Kind, Type, Name, Suffix, Field) \
    QV_SETTING_METHOD(get_##Name##Suffix, (Type* p), Get##Kind##Property(QVPC::SettingId::Name, p, SettingField::Field))

#define QV_NUMBER_VALUE(Kind, Type, Name) \
    QV_NUMBER_GETTER(Kind, Type, Name, , Current) \
    QV_SETTING_METHOD(put_##Name, (Type value), Set##Kind##Property(QVPC::SettingId::Name, value))

#define QV_NUMERIC_SETTING(Kind, Type, Name) \
    QV_NUMBER_VALUE(Kind, Type, Name) \
    QV_NUMBER_GETTER(Kind, Type, Name, Default, Default) \
    QV_NUMBER_GETTER(Kind, Type, Name, Min, Minimum) \
    QV_NUMBER_GETTER(Kind, Type, Name, Max, Maximum) \
    QV_NUMBER_GETTER(Kind, Type, Name, Step, Step) \
    QV_SETTING_METHOD(get_##Name##Text, (BSTR* p), GetPropertyText(QVPC::SettingId::Name, p))

// Only the get and the put of a setting.
#define QV_LONG_VALUE(Name) QV_NUMBER_VALUE(Long, LONG, Name)
#define QV_ENUM_VALUE(Name) \
    QV_SETTING_METHOD(get_##Name, (BSTR* p), GetEnumProperty(QVPC::SettingId::Name, p)) \
    QV_SETTING_METHOD(put_##Name, (BSTR value), SetEnumProperty(QVPC::SettingId::Name, value))

// The whole block of a setting.
#define QV_LONG_SETTING(Name) QV_NUMERIC_SETTING(Long, LONG, Name)
#define QV_DOUBLE_SETTING(Name) QV_NUMERIC_SETTING(Double, double, Name)
#define QV_ENUM_SETTING(Name) \
    QV_ENUM_VALUE(Name) \
    QV_SETTING_METHOD(get_##Name##Default, (BSTR* p), GetEnumDefault(QVPC::SettingId::Name, p)) \
    QV_SETTING_METHOD(get_##Name##Count, (LONG* p), GetEnumCount(QVPC::SettingId::Name, p)) \
    QV_SETTING_METHOD(get_##Name##Item, (LONG lIndex, BSTR* p), GetEnumItem(QVPC::SettingId::Name, lIndex, p))
#define QV_BOOL_SETTING(Name) \
    QV_SETTING_METHOD(get_##Name, (VARIANT_BOOL* p), GetBoolProperty(QVPC::SettingId::Name, p)) \
    QV_SETTING_METHOD(put_##Name, (VARIANT_BOOL value), SetBoolProperty(QVPC::SettingId::Name, value)) \
    QV_SETTING_METHOD(get_##Name##Default, (VARIANT_BOOL* p), GetBoolDefault(QVPC::SettingId::Name, p))
// clang-format on
