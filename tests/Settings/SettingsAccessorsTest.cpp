#include "Settings/AudioRemixAccessor.h"
#include "Support/Expect.h"
#include "Support/ScopedClass.h"
#include "Support/SettingsRegistry.h"

using namespace QVPC::SettingValues;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class SettingsAccessors : public testing::Test
{
protected:
    CComPtr<Support::CSettingsRegistry> m_pRegistry = Support::Make<Support::CSettingsRegistry>();
};

template <class Accessor>
std::vector<std::wstring> Offered(Accessor& accessor,
                                  HRESULT (STDMETHODCALLTYPE Accessor::*getter)(IQVCFConstStringList**))
{
    CComPtr<IQVCFConstStringList> pList;
    long lCount = 0;
    EXPECT_OK((accessor.*getter)(&pList));
    if (pList)
        pList->GetCount(&lCount);

    std::vector<std::wstring> items;
    for (CComBSTR item; std::ssize(items) < lCount && SUCCEEDED(pList->GetItem(items.size(), &item));)
        items.emplace_back(item.View());
    return items;
}

TEST_F(SettingsAccessors, EveryGroupAnswersItsOwnInterfaceOnly)
{
    const auto& entries = m_pRegistry->Entries();
    ASSERT_EQ(entries.size(), 25u);
    for (const auto& entry : entries)
    {
        for (const auto& other : entries)
        {
            CComPtr<IUnknown> pAnswer;
            EXPECT_HR(&entry == &other ? S_OK : E_NOINTERFACE,
                      entry.pAccessor->QueryInterface(other.iid, reinterpret_cast<void**>(&pAnswer)));
        }
    }
}

TEST_F(SettingsAccessors, NumericSettingTellsItsRangeAndKeepsToIt)
{
    const auto pColor = m_pRegistry->Get<IQVPCSASmartColor>();
    EXPECT_HR(S_OK, pColor->put_GammaValue(2.345));
    EXPECT_HR(E_INVALIDARG, pColor->put_GammaValue(0.0));

    std::array<double, 5> fields{};
    EXPECT_OK(pColor->get_GammaValue(&fields[0]));
    EXPECT_OK(pColor->get_GammaValueDefault(&fields[1]));
    EXPECT_OK(pColor->get_GammaValueMin(&fields[2]));
    EXPECT_OK(pColor->get_GammaValueMax(&fields[3]));
    EXPECT_OK(pColor->get_GammaValueStep(&fields[4]));
    EXPECT_THAT(fields, ElementsAre(2.345, 1.0, 0.01, 5.0, 0.01));

    CComBSTR text;
    EXPECT_OK(pColor->get_GammaValueText(&text));
    EXPECT_TRUE(text.m_str && text.Length() == 0);
    EXPECT_HR(E_INVALIDARG, pColor->get_GammaValue(nullptr));

    EXPECT_HR(S_OK, m_pRegistry->Get<IQVPCSAForcedResize>()->put_Width(1920));
    EXPECT_HR(E_INVALIDARG, m_pRegistry->Get<IQVPCSAForcedResize>()->put_Height(1081));
    EXPECT_HR(E_INVALIDARG, m_pRegistry->Get<IQVPCSAAudioDrc>()->put_DialogLevel(1));
    EXPECT_HR(S_OK, m_pRegistry->Get<IQVPCSADefaultDVDLanguages>()->put_DefaultDVDAudioLanguage(-5));
}

TEST_F(SettingsAccessors, EnumeratedSettingListsItsValuesAndTakesOnlyThose)
{
    const auto pResize = m_pRegistry->Get<IQVPCSAForcedResize>();
    LONG lCount = 0;
    CComBSTR last, value;
    EXPECT_OK(pResize->get_ResizeMethodCount(&lCount));
    EXPECT_EQ(lCount, 7);
    EXPECT_HR(E_INVALIDARG, pResize->get_ResizeMethodItem(7, &last));
    EXPECT_OK(pResize->get_ResizeMethodItem(6, &last));
    EXPECT_EQ(last.View(), ResizeMethod::Superresolution);

    EXPECT_HR(S_OK, pResize->put_ResizeMethod(last));
    EXPECT_HR(E_INVALIDARG, pResize->put_ResizeMethod(CComBSTR(FramePlacement::Stretch)));
    EXPECT_HR(E_INVALIDARG, pResize->put_ResizeMethod(nullptr));
    EXPECT_OK(pResize->get_ResizeMethod(&value));
    EXPECT_EQ(value.View(), ResizeMethod::Superresolution);
    EXPECT_OK(pResize->get_ResizeMethodDefault(&value));
    EXPECT_EQ(value.View(), ResizeMethod::Bilinear);
}

TEST_F(SettingsAccessors, ConnectedCallbackHearsOfChangesAndCanRefuseThem)
{
    const auto pAudio = m_pRegistry->Get<IQVPCSABasicAudio>();
    auto registration = ConnectSettingsCallback(
        pAudio, [](const std::wstring& id, auto&&...) { return id == QVPC::SettingId::Mute ? E_FAIL : S_OK; });
    EXPECT_HR(S_OK, pAudio->put_Volume(0.5));
    EXPECT_HR(S_FALSE, pAudio->put_Mute(VARIANT_TRUE));

    VARIANT_BOOL bMute = VARIANT_TRUE;
    EXPECT_OK(pAudio->get_Mute(&bMute));
    EXPECT_EQ(bMute, VARIANT_FALSE);

    registration.reset();
    EXPECT_HR(S_OK, pAudio->put_Mute(-2));
    EXPECT_OK(pAudio->get_Mute(&bMute));
    EXPECT_EQ(bMute, VARIANT_TRUE);
    EXPECT_HR(E_POINTER, pAudio->get_Mute(nullptr));
}

TEST_F(SettingsAccessors, RemixModesOnOfferFollowTheOutputHardware)
{
    const auto pRemix = m_pRegistry->Get<IQVPCSAAudioRemix>();
    const auto downmix = [&] { return Offered(*pRemix, &IQVPCSAAudioRemix::get_AvailableDownmixModes); };
    const auto upmix = [&] { return Offered(*pRemix, &IQVPCSAAudioRemix::get_AvailableUpmixModes); };
    EXPECT_EQ(Offered(*pRemix, &IQVPCSAAudioRemix::get_AvailableOutputHardware).size(), 9u);
    EXPECT_THAT(downmix(), IsEmpty());

    EXPECT_HR(S_OK, pRemix->put_PreferredOutputHardware(CComBSTR(OutputHardware::Headphone)));
    EXPECT_THAT(downmix(), ElementsAre(DownmixMode::Default, DownmixMode::Basic, DownmixMode::ZoltSurround,
                                       DownmixMode::Headphone));
    EXPECT_THAT(upmix(), ElementsAre(UpmixMode::Default, UpmixMode::Basic));

    EXPECT_HR(S_OK, pRemix->put_PreferredOutputHardware(CComBSTR(OutputHardware::FiveChannel)));
    EXPECT_THAT(upmix(),
                ElementsAre(UpmixMode::Default, UpmixMode::Basic, UpmixMode::ZoltSurround, UpmixMode::Ac3Prologic2));

    // Allowed though not offered.
    EXPECT_HR(S_OK, pRemix->put_PreferredOutputHardware(CComBSTR(OutputHardware::Channels220)));
    EXPECT_THAT(upmix(), IsEmpty());
    EXPECT_HR(S_OK, pRemix->put_DownmixMode(CComBSTR(DownmixMode::Headphone)));

    EXPECT_HR(E_INVALIDARG, pRemix->put_UpmixMode(CComBSTR(DownmixMode::Basic)));
    EXPECT_HR(E_POINTER, pRemix->get_AvailableUpmixModes(nullptr));
}

TEST_F(SettingsAccessors, SystemSpeakerConfigurationIsAnOutputHardwareValue)
{
    const auto pRemix = m_pRegistry->Get<IQVPCSAAudioRemix>();
    const CComQIPtr<IQVPCSAAudioRemixSystemSettings> pSystem = pRemix;
    ASSERT_TRUE(pSystem);
    CComBSTR hardware;
    ASSERT_OK(pSystem->get_SystemSpeakerConfig(&hardware));
    EXPECT_HR(S_OK, pRemix->put_PreferredOutputHardware(hardware));
    EXPECT_HR(E_POINTER, pSystem->get_SystemSpeakerConfig(nullptr));

    EXPECT_STREQ(OutputHardwareOfSpeakerConfig(3), OutputHardware::Channels220);
    EXPECT_STREQ(OutputHardwareOfSpeakerConfig(9), OutputHardware::SixChannel);
    EXPECT_EQ(OutputHardwareOfSpeakerConfig(10), nullptr);
}
} // namespace
