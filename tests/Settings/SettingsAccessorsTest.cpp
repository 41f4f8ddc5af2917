/*
 * Checks the settings accessors through their COM interfaces, as a host would use them: defaults,
 * ranges, lists of identifiers, the change callback and the remix modes on offer. Each test starts
 * with a registry that already holds an accessor for every group, puts values and reads them back.
 * Results are mostly compared as exact HRESULTs, because a put that a callback turned down still
 * returns a success code. Several tests read a value after a refused put to show that the stored
 * one was kept.
 */
#include "Settings/AudioRemixAccessor.h"
#include "Support/Expect.h"
#include "Support/OutValue.h"
#include "Support/ScopedClass.h"
#include "Support/SettingsRegistry.h"

using namespace QVPC::SettingValues;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
// Every test gets a registry of its own, so the check of the defaults cannot see values that
// another test has put.
class SettingsAccessors : public testing::Test
{
protected:
    CComPtr<Support::CSettingsRegistry> m_pRegistry = Support::Make<Support::CSettingsRegistry>();
};

// Copies a list that a getter hands out into strings, so that matchers can compare it. The getter
// is a parameter because the lists for hardware, downmix and upmix share one signature.
template <class Accessor>
std::vector<std::wstring> Offered(Accessor& accessor,
                                  HRESULT (STDMETHODCALLTYPE Accessor::*getter)(IQVCFConstStringList**))
{
    CComPtr<IQVCFConstStringList> pList;
    // Stays 0 when the getter gives no list, which also keeps the loop below from touching the
    // null pointer.
    long lCount = 0;
    EXPECT_OK((accessor.*getter)(&pList));
    if (pList)
        pList->GetCount(&lCount);

    std::vector<std::wstring> items;
    // The number of items read so far is the index of the next. The count is tested before GetItem
    // is called, and a failing call ends the loop, so the caller sees a list that is too short.
    for (CComBSTR item; std::ssize(items) < lCount && SUCCEEDED(pList->GetItem(items.size(), &item));)
        items.emplace_back(item.View());
    return items;
}

// Unlike ValueOf, it keeps a VARIANT_BOOL as the number that the accessor gave.
template <class Accessor, class T>
double ReadNumber(const CComPtr<Accessor>& pAccessor, HRESULT (STDMETHODCALLTYPE Accessor::*getter)(T*))
{
    // Starts at zero, so a getter that fails does not leave a random number for the comparison.
    T value{};
    EXPECT_OK((*pAccessor.*getter)(&value));
    // A double holds every 32-bit long exactly, even 2147483647, so one table can mix booleans,
    // counts and real numbers.
    return static_cast<double>(value);
}

TEST_F(SettingsAccessors, EveryGroupAnswersItsOwnInterfaceOnly)
{
    const auto& entries = m_pRegistry->Entries();
    // A group added to or taken from the registry changes this number.
    ASSERT_EQ(entries.size(), 25u);
    for (const auto& entry : entries)
    {
        // Pairs every accessor with every interface: 625 queries, of which 25 must succeed.
        for (const auto& other : entries)
        {
            CComPtr<IUnknown> pAnswer;
            // Both loops walk the same list by reference, so equal addresses mean the same entry.
            // With copies the comparison would fail for every pair.
            EXPECT_HR(&entry == &other ? S_OK : E_NOINTERFACE,
                      entry.pAccessor->QueryInterface(other.iid, reinterpret_cast<void**>(&pAnswer)));
        }
    }
}

// What a host reads before it changes anything. A boolean reads as VARIANT_TRUE (-1) or VARIANT_FALSE.
TEST_F(SettingsAccessors, NewAccessorsAnswerTheirDefaults)
{
    auto& registry = *m_pRegistry;
    const auto audio = registry.Get<IQVPCSABasicAudio>();
    const auto drc = registry.Get<IQVPCSAAudioDrc>();
    const auto resize = registry.Get<IQVPCSAForcedResize>();
    const auto limits = registry.Get<IQVPCSASmartSharpenResolutionLimit>();
    const auto renderer = registry.Get<IQVPCSAVideoRendererSelection>();
    const auto languages = registry.Get<IQVPCSADefaultDVDLanguages>();
    // The getters run while the table is built, and no put may come before that in this test.
    const struct
    {
        const char* name;
        double value;
        double expected;
    } numbers[] = {
        {"Volume", ReadNumber(audio, &IQVPCSABasicAudio::get_Volume), 1.0},
        {"Balance", ReadNumber(audio, &IQVPCSABasicAudio::get_Balance), 0.0},
        {"Mute", ReadNumber(audio, &IQVPCSABasicAudio::get_Mute), 0},
        {"AmpFactor", ReadNumber(registry.Get<IQVPCSAAudioAmpFactor>(), &IQVPCSAAudioAmpFactor::get_AmpFactor), 1.0},
        {"Framerate", ReadNumber(registry.Get<IQVPCSAForcedFramerate>(), &IQVPCSAForcedFramerate::get_Framerate), 60.0},
        {"DefaultSinglePhotoDurationInMs",
         ReadNumber(registry.Get<IQVPCSADefaultSinglePhotoDuration>(),
                    &IQVPCSADefaultSinglePhotoDuration::get_DefaultSinglePhotoDurationInMs),
         10000},
        {"PostProcessingLevel",
         ReadNumber(registry.Get<IQVPCSAPostProcessing>(), &IQVPCSAPostProcessing::get_PostProcessingLevel), 2},
        {"ScaleHigh", ReadNumber(drc, &IQVPCSAAudioDrc::get_ScaleHigh), 100},
        {"ScaleLow", ReadNumber(drc, &IQVPCSAAudioDrc::get_ScaleLow), 100},
        {"DialogLevel", ReadNumber(drc, &IQVPCSAAudioDrc::get_DialogLevel), -31},
        {"Width", ReadNumber(resize, &IQVPCSAForcedResize::get_Width), 0},
        {"HeightMax", ReadNumber(resize, &IQVPCSAForcedResize::get_HeightMax), 1080},
        {"SmartSharpenWidthLimit", ReadNumber(limits, &IQVPCSASmartSharpenResolutionLimit::get_SmartSharpenWidthLimit),
         -1},
        {"SmartSharpenHeightLimitMax",
         ReadNumber(limits, &IQVPCSASmartSharpenResolutionLimit::get_SmartSharpenHeightLimitMax), 2147483647},
        {"AllowAllRegionsDiscsInVirginDrives",
         ReadNumber(registry.Get<IQVPCSARegionalCode>(), &IQVPCSARegionalCode::get_AllowAllRegionsDiscsInVirginDrives),
         VARIANT_TRUE},
        {"UseSafeRenderingMode", ReadNumber(renderer, &IQVPCSAVideoRendererSelection::get_UseSafeRenderingMode),
         VARIANT_TRUE},
        {"UseWindowlessMode", ReadNumber(renderer, &IQVPCSAVideoRendererSelection::get_UseWindowlessMode), 0},
        {"DisableVideoRendering",
         ReadNumber(registry.Get<IQVPCSADisableVideoRendering>(),
                    &IQVPCSADisableVideoRendering::get_DisableVideoRendering),
         0},
        {"DefaultDVDMenuLanguage", ReadNumber(languages, &IQVPCSADefaultDVDLanguages::get_DefaultDVDMenuLanguage), -1},
    };
    for (const auto& [name, value, expected] : numbers)
        EXPECT_EQ(value, expected) << name;

    const auto remix = registry.Get<IQVPCSAAudioRemix>();
    // The value is a std::wstring so that the texts are compared; two plain pointers would be
    // compared by address.
    const struct
    {
        const char* name;
        std::wstring value;
        const wchar_t* expected;
    } choices[] = {
        {"SelectedRenderer", Support::ValueOf(renderer, &IQVPCSAVideoRendererSelection::get_SelectedRenderer),
         VideoRenderer::Default},
        {"DeinterlacingMode",
         Support::ValueOf(registry.Get<IQVPCSADeinterlacing>(), &IQVPCSADeinterlacing::get_DeinterlacingMode),
         DeinterlacingMode::Adaptive},
        {"PreferredOutputHardware", Support::ValueOf(remix, &IQVPCSAAudioRemix::get_PreferredOutputHardware),
         OutputHardware::Default},
        {"UpmixMode", Support::ValueOf(remix, &IQVPCSAAudioRemix::get_UpmixMode), UpmixMode::Default},
    };
    for (const auto& [name, value, expected] : choices)
        EXPECT_EQ(value, expected) << name;
}

// The ends of the ranges, and a value identifier that has no closing brace.
TEST_F(SettingsAccessors, TakeTheEndsOfTheirRangesAndOnlyWholeIdentifiers)
{
    const auto limits = m_pRegistry->Get<IQVPCSASmartSharpenResolutionLimit>();
    // The accessor takes LONG_MAX as a width limit. The range goes from -1 upwards, so -2, tried
    // for the height, is the first number below it.
    EXPECT_HR(S_OK, limits->put_SmartSharpenWidthLimit(LONG_MAX));
    EXPECT_HR(S_OK, limits->put_SmartSharpenWidthLimit(-1));
    EXPECT_HR(E_INVALIDARG, limits->put_SmartSharpenHeightLimit(-2));
    EXPECT_HR(S_OK, m_pRegistry->Get<IQVPCSAAudioAmpFactor>()->put_AmpFactor(7.0));
    EXPECT_HR(S_OK, m_pRegistry->Get<IQVPCSADefaultDVDLanguages>()->put_DefaultDVDAudioLanguage(LONG_MAX));

    const auto remix = m_pRegistry->Get<IQVPCSAAudioRemix>();
    EXPECT_HR(S_OK, remix->put_PreferredOutputHardware(CComBSTR(OutputHardware::TwoChannel)));
    // One brace more makes another text, and the accessor matches the whole identifier, not its
    // beginning.
    const std::wstring closed = std::wstring(OutputHardware::TwoChannel) + L"}";
    EXPECT_HR(E_INVALIDARG, remix->put_PreferredOutputHardware(CComBSTR(closed.c_str())));
}

TEST_F(SettingsAccessors, NumericSettingTellsItsRangeAndKeepsToIt)
{
    const auto pColor = m_pRegistry->Get<IQVPCSASmartColor>();
    // 2.345 is no multiple of the step 0.01, yet it is taken and read back unrounded: the step
    // informs the host and does not limit the value.
    EXPECT_HR(S_OK, pColor->put_GammaValue(2.345));
    // Below the minimum of 0.01. The getter that follows still gives 2.345, so a refused put
    // leaves the value alone.
    EXPECT_HR(E_INVALIDARG, pColor->put_GammaValue(0.0));

    // In order: the value, its default, its minimum, its maximum and its step.
    std::array<double, 5> fields{};
    EXPECT_OK(pColor->get_GammaValue(&fields[0]));
    EXPECT_OK(pColor->get_GammaValueDefault(&fields[1]));
    EXPECT_OK(pColor->get_GammaValueMin(&fields[2]));
    EXPECT_OK(pColor->get_GammaValueMax(&fields[3]));
    EXPECT_OK(pColor->get_GammaValueStep(&fields[4]));
    EXPECT_THAT(fields, ElementsAre(2.345, 1.0, 0.01, 5.0, 0.01));

    CComBSTR text;
    EXPECT_OK(pColor->get_GammaValueText(&text));
    // The length of a null BSTR is 0 as well, so the pointer is tested too: the text must be empty
    // but present.
    EXPECT_TRUE(text.m_str && text.Length() == 0);
    // A numeric getter answers a null pointer with E_INVALIDARG, whereas the boolean get_Mute
    // further down gives E_POINTER.
    EXPECT_HR(E_INVALIDARG, pColor->get_GammaValue(nullptr));

    EXPECT_HR(S_OK, m_pRegistry->Get<IQVPCSAForcedResize>()->put_Width(1920));
    // One above the maximum height of 1080.
    EXPECT_HR(E_INVALIDARG, m_pRegistry->Get<IQVPCSAForcedResize>()->put_Height(1081));
    EXPECT_HR(E_INVALIDARG, m_pRegistry->Get<IQVPCSAAudioDrc>()->put_DialogLevel(1));
    // Languages are not checked against known ids; negative numbers other than -1 are taken too.
    EXPECT_HR(S_OK, m_pRegistry->Get<IQVPCSADefaultDVDLanguages>()->put_DefaultDVDAudioLanguage(-5));
}

TEST_F(SettingsAccessors, EnumeratedSettingListsItsValuesAndTakesOnlyThose)
{
    const auto pResize = m_pRegistry->Get<IQVPCSAForcedResize>();
    LONG lCount = 0;
    CComBSTR last, value;
    EXPECT_OK(pResize->get_ResizeMethodCount(&lCount));
    EXPECT_EQ(lCount, 7);
    // Items count from 0, so with seven of them 6 is the last index and 7 is refused.
    EXPECT_HR(E_INVALIDARG, pResize->get_ResizeMethodItem(7, &last));
    EXPECT_OK(pResize->get_ResizeMethodItem(6, &last));
    EXPECT_EQ(last.View(), ResizeMethod::Superresolution);

    EXPECT_HR(S_OK, pResize->put_ResizeMethod(last));
    // A valid identifier of another setting is refused, as is null in the next call. The read that
    // follows shows that neither replaced the stored method.
    EXPECT_HR(E_INVALIDARG, pResize->put_ResizeMethod(CComBSTR(FramePlacement::Stretch)));
    EXPECT_HR(E_INVALIDARG, pResize->put_ResizeMethod(nullptr));
    EXPECT_OK(pResize->get_ResizeMethod(&value));
    EXPECT_EQ(value.View(), ResizeMethod::Superresolution);
    // The default does not move with the current value, which is Superresolution at this point.
    EXPECT_OK(pResize->get_ResizeMethodDefault(&value));
    EXPECT_EQ(value.View(), ResizeMethod::Bilinear);
}

TEST_F(SettingsAccessors, ConnectedCallbackHearsOfChangesAndCanRefuseThem)
{
    const auto pAudio = m_pRegistry->Get<IQVPCSABasicAudio>();
    // The callback gets the id of the setting and returns its verdict. It turns down the mute and
    // accepts everything else.
    auto registration = ConnectSettingsCallback(
        pAudio, [](const std::wstring& id, auto&&...) { return id == QVPC::SettingId::Mute ? E_FAIL : S_OK; });
    EXPECT_HR(S_OK, pAudio->put_Volume(0.5));
    // A veto gives S_FALSE, which passes a SUCCEEDED test, so a caller has to compare with S_OK to
    // learn that nothing was stored.
    EXPECT_HR(S_FALSE, pAudio->put_Mute(VARIANT_TRUE));

    // Starts as the opposite of the expected answer, so the getter has to write it.
    VARIANT_BOOL bMute = VARIANT_TRUE;
    EXPECT_OK(pAudio->get_Mute(&bMute));
    EXPECT_EQ(bMute, VARIANT_FALSE);

    // Ends the connection; without that, the next put would be turned down as well.
    registration.reset();
    // Any number but 0 counts as true and is stored as VARIANT_TRUE, so -2 reads back as -1.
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
    // Nine are offered, although the setting accepts eleven identifiers, among them Channels220,
    // which is put below.
    EXPECT_EQ(Offered(*pRemix, &IQVPCSAAudioRemix::get_AvailableOutputHardware).size(), 9u);
    // With the hardware still at its default there are no downmix modes to offer.
    EXPECT_THAT(downmix(), IsEmpty());

    // Each change of the hardware takes effect at once: the lists are fetched anew after every
    // put.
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

    // The Basic modes of downmix and upmix have different identifiers, so one is no valid value
    // for the other.
    EXPECT_HR(E_INVALIDARG, pRemix->put_UpmixMode(CComBSTR(DownmixMode::Basic)));
    EXPECT_HR(E_POINTER, pRemix->get_AvailableUpmixModes(nullptr));
}

TEST_F(SettingsAccessors, SystemSpeakerConfigurationIsAnOutputHardwareValue)
{
    const auto pRemix = m_pRegistry->Get<IQVPCSAAudioRemix>();
    // The system settings are a second interface of the remix accessor, reached by a query on it
    // and not through the registry.
    const CComQIPtr<IQVPCSAAudioRemixSystemSettings> pSystem = pRemix;
    ASSERT_TRUE(pSystem);
    CComBSTR hardware;
    ASSERT_OK(pSystem->get_SystemSpeakerConfig(&hardware));
    // The answer depends on the speakers set up on the machine, so the test checks that the
    // accessor accepts it as a value, not which one it is.
    EXPECT_HR(S_OK, pRemix->put_PreferredOutputHardware(hardware));
    EXPECT_HR(E_POINTER, pSystem->get_SystemSpeakerConfig(nullptr));

    EXPECT_STREQ(OutputHardwareOfSpeakerConfig(3), OutputHardware::Channels220);
    EXPECT_STREQ(OutputHardwareOfSpeakerConfig(9), OutputHardware::SixChannel);
    // A configuration without a counterpart gives null and no default, so callers must be ready
    // for it: 9 still has a value, 10 has none.
    EXPECT_EQ(OutputHardwareOfSpeakerConfig(10), nullptr);
}
} // namespace
