// The accessor for the output hardware and the downmix and upmix modes. In place of defaults and item lists it offers
// the choices that suit the hardware chosen at the moment; the settings themselves take every allowed value.
#pragma once

#include "Settings/SettingsAccessor.h"

class CQVPCSettingsAccessor_QVPCSAAudioRemix : public CSettingsAccessor<IQVPCSAAudioRemix>,
                                               public IQVPCSAAudioRemixSystemSettings
{
public:
    BEGIN_COM_MAP(CQVPCSettingsAccessor_QVPCSAAudioRemix)
        COM_INTERFACE_ENTRY(IQVPCSAAudioRemix)
        COM_INTERFACE_ENTRY(IQVPCSAAudioRemixSystemSettings)
    END_COM_MAP()

    static constexpr std::tuple kSettings{
        EnumSetting{QVPC::SettingId::PreferredOutputHardware, QVPC::SettingValues::OutputHardware::Default,
                    SettingChoices::kOutputHardware},
        EnumSetting{QVPC::SettingId::DownmixMode, QVPC::SettingValues::DownmixMode::Default,
                    SettingChoices::kDownmixModes},
        EnumSetting{QVPC::SettingId::UpmixMode, QVPC::SettingValues::UpmixMode::Default, SettingChoices::kUpmixModes},
    };

    // IQVPCSAAudioRemix
    STDMETHODIMP get_AvailableOutputHardware(IQVCFConstStringList** ppList) override;
    STDMETHODIMP get_AvailableDownmixModes(IQVCFConstStringList** ppList) override;
    STDMETHODIMP get_AvailableUpmixModes(IQVCFConstStringList** ppList) override;
    // clang-format off
    QV_ENUM_VALUE(PreferredOutputHardware)
    QV_ENUM_VALUE(DownmixMode)
    QV_ENUM_VALUE(UpmixMode)
    // clang-format on

    // IQVPCSAAudioRemixSystemSettings
    STDMETHODIMP get_SystemSpeakerConfig(BSTR* pbstrVal) override;
};

// The output-hardware value for a DSSPEAKER_ configuration; null for an unknown one.
const wchar_t* OutputHardwareOfSpeakerConfig(DWORD dwConfiguration);
