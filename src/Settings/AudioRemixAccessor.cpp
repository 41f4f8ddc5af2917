#include "Settings/AudioRemixAccessor.h"

#include "Helper/Devices/DirectSoundHelper.h"
#include "RuntimeLogger/Log.h"

#include <string_view>

namespace
{
namespace Hardware = QVPC::SettingValues::OutputHardware;
namespace Down = QVPC::SettingValues::DownmixMode;
namespace Up = QVPC::SettingValues::UpmixMode;

using Choices = std::span<const wchar_t* const>;

constexpr const wchar_t* kOfferedHardware[] = {Hardware::Default,      Hardware::Headphone,    Hardware::TwoChannel,
                                               Hardware::FourChannel,  Hardware::FiveChannel,  Hardware::SixChannel,
                                               Hardware::SevenChannel, Hardware::EightChannel, Hardware::Spdif};

constexpr const wchar_t* kStereoDownmix[] = {Down::Default, Down::Basic, Down::ZoltSurround, Down::VirtualSpeaker,
                                             Down::Ac3SurroundCompatible};
constexpr const wchar_t* kHeadphoneDownmix[] = {Down::Default, Down::Basic, Down::ZoltSurround, Down::Headphone};
constexpr const wchar_t* kSurroundDownmix[] = {Down::Default, Down::Basic, Down::ZoltSurround};

constexpr const wchar_t* kStereoUpmix[] = {Up::Default, Up::Basic};
constexpr const wchar_t* kFourChannelUpmix[] = {Up::Default, Up::Basic, Up::ZoltSurround, Up::Ac3Prologic1};
constexpr const wchar_t* kFiveChannelUpmix[] = {Up::Default, Up::Basic, Up::ZoltSurround, Up::Ac3Prologic2};
constexpr const wchar_t* kSixChannelUpmix[] = {Up::Default, Up::Basic, Up::ZoltSurround};
constexpr const wchar_t* kExtendedUpmix[] = {Up::Default, Up::Basic, Up::ZoltSurround, Up::Ac3DigitalEx};

struct OfferedModes
{
    std::wstring_view hardware;
    Choices downmix;
    Choices upmix;
};

// Hardware without a row is offered nothing.
constexpr OfferedModes kOfferedModes[] = {
    {Hardware::Spdif, kStereoDownmix, kStereoUpmix},
    {Hardware::Headphone, kHeadphoneDownmix, kStereoUpmix},
    {Hardware::TwoChannel, kStereoDownmix, kStereoUpmix},
    {Hardware::FourChannel, kSurroundDownmix, kFourChannelUpmix},
    {Hardware::FiveChannel, kSurroundDownmix, kFiveChannelUpmix},
    {Hardware::SixChannel, kSurroundDownmix, kSixChannelUpmix},
    {Hardware::SevenChannel, kSurroundDownmix, kExtendedUpmix},
    {Hardware::EightChannel, kSurroundDownmix, kExtendedUpmix},
};

constexpr const wchar_t* kHardwareBySpeakerConfig[] = {
    Hardware::Spdif,        // DSSPEAKER_DIRECTOUT
    Hardware::Headphone,    // DSSPEAKER_HEADPHONE
    Hardware::TwoChannel,   // DSSPEAKER_MONO
    Hardware::Channels220,  // DSSPEAKER_QUAD
    Hardware::TwoChannel,   // DSSPEAKER_STEREO
    Hardware::Channels310,  // DSSPEAKER_SURROUND
    Hardware::SixChannel,   // DSSPEAKER_5POINT1
    Hardware::EightChannel, // DSSPEAKER_7POINT1
    Hardware::EightChannel, // DSSPEAKER_7POINT1_SURROUND
    Hardware::SixChannel,   // DSSPEAKER_5POINT1_SURROUND
};

OfferedModes GetOfferedModes(IQVPCSAAudioRemix& accessor)
{
    CComBSTR bstrHardware;
    if (FAILED(accessor.get_PreferredOutputHardware(&bstrHardware)))
        return {};

    const auto it = std::ranges::find(kOfferedModes, static_cast<BSTR>(bstrHardware), &OfferedModes::hardware);
    return it == std::end(kOfferedModes) ? OfferedModes{} : *it;
}

HRESULT MakeList(Choices choices, IQVCFConstStringList** ppList)
try
{
    if (!ppList)
        return E_POINTER;
    *ppList = nullptr;

    CComPtr<IQVCFStringList> pList;
    QV_RETURN_IF_FAILED(pList.CoCreateInstance(CLSID_QVCFStringList));
    for (const wchar_t* pszChoice : choices)
        QV_RETURN_IF_FAILED(pList->Add(CComBSTR(pszChoice)));
    return pList->GetConstAccessor(ppList);
}
QV_CATCH_RETURN()
} // namespace

const wchar_t* OutputHardwareOfSpeakerConfig(DWORD dwConfiguration)
{
    return dwConfiguration < std::size(kHardwareBySpeakerConfig) ? kHardwareBySpeakerConfig[dwConfiguration] : nullptr;
}

STDMETHODIMP CQVPCSettingsAccessor_QVPCSAAudioRemix::get_AvailableOutputHardware(IQVCFConstStringList** ppList)
{
    return MakeList(kOfferedHardware, ppList);
}

STDMETHODIMP CQVPCSettingsAccessor_QVPCSAAudioRemix::get_AvailableDownmixModes(IQVCFConstStringList** ppList)
{
    return MakeList(GetOfferedModes(*this).downmix, ppList);
}

STDMETHODIMP CQVPCSettingsAccessor_QVPCSAAudioRemix::get_AvailableUpmixModes(IQVCFConstStringList** ppList)
{
    return MakeList(GetOfferedModes(*this).upmix, ppList);
}

STDMETHODIMP CQVPCSettingsAccessor_QVPCSAAudioRemix::get_SystemSpeakerConfig(BSTR* pbstrVal)
try
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(pbstrVal);
    *pbstrVal = nullptr;

    const DWORD dwConfiguration = CDirectSoundHelper().GetSpeakerConfig(GUID_NULL).Configuration;
    const wchar_t* const pszHardware = OutputHardwareOfSpeakerConfig(dwConfiguration);
    if (!pszHardware)
    {
        QV_LOG_WARNING(L"Unknown channel configuration returned from DirectSound: %08X", dwConfiguration);
        return S_OK;
    }

    *pbstrVal = SysAllocString(pszHardware);
    return hr = *pbstrVal ? S_OK : E_OUTOFMEMORY;
}
QV_CATCH_RETURN()
