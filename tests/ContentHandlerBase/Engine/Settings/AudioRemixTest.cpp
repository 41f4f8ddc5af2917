/*
 * Checks how ConfigAudioFilter turns a speaker layout, a downmix mode and an upmix mode into calls
 * on an audio filter. The speaker setup goes first, then the downmix type, then the upmix type,
 * and the first of them that fails ends the sequence. The numbers sent depend on the class of the
 * filter as well as on the modes, so the recorder is created with CLSID_KySoundProc for one set
 * and without it for the other.
 */
#include "ContentHandlerBase/Engine/Settings/AudioRemix.h"
#include "Support/Expect.h"
#include "Support/RecordingAudioDecoder.h"

using testing::ElementsAre;

namespace
{
using Speakers = ESpeakerConfiguration;
using Down = EDownmixMode;
using Up = EUpmixMode;

TEST(AudioRemix, ModesReachTheFilterWhereTheySuitTheSpeakers)
{
    // The mask has one bit for each channel: 0x33 has four for Quad, 0x13F seven and 0x63F eight.
    // A mode that doesn't suit the speakers is replaced: Down::Headphone gives 510 on headphones
    // but 501 on stereo, the number that Down::Default gives elsewhere.
    const struct
    {
        Speakers speakers;
        Down down;
        Up up;
        int speakerMode, mask, downmixType, upmixType;
    } cases[] = {
        {Speakers::Headphone, Down::Headphone, Up::ZoltSurround, 1, 0x3, 510, 513},
        {Speakers::Headphone, Down::VirtualSpeaker, Up::Default, 1, 0x3, 501, 513},
        {Speakers::Headphone, Down::ZoltSurround, Up::Default, 1, 0x3, 508, 513},
        {Speakers::Stereo, Down::Basic, Up::Default, 0, 0x3, 513, 513},
        {Speakers::Stereo, Down::Headphone, Up::Default, 0, 0x3, 501, 513},
        {Speakers::Stereo, Down::VirtualSpeaker, Up::Default, 0, 0x3, 512, 513},
        {Speakers::Spdif, Down::Ac3SurroundCompatible, Up::Ac3DigitalEx, 0, 0x3, 105, 513},
        {Speakers::Quad, Down::ZoltSurround, Up::Ac3Prologic1, 0, 0x33, 507, 102},
        {Speakers::Surround, Down::VirtualSpeaker, Up::Ac3Prologic2, 0, 0x107, 501, 501},
        {Speakers::FiveChannel, Down::Default, Up::Ac3Prologic2, 0, 0x37, 501, 102},
        {Speakers::SixChannel, Down::Basic, Up::Ac3Prologic1, 0, 0x3F, 513, 501},
        {Speakers::SixChannel, Down::Default, Up::ZoltSurround, 0, 0x3F, 501, 504},
        {Speakers::SevenChannel, Down::Default, Up::Ac3DigitalEx, 0, 0x13F, 501, 108},
        {Speakers::EightChannel, Down::Default, Up::Ac3DigitalEx, 0, 0x63F, 501, 109},
    };
    const CComPtr pFilter = new Support::CRecordingAudioDecoder(CLSID_KySoundProc);
    for (const auto& c : cases)
    {
        EXPECT_OK(ConfigAudioFilter(pFilter, c.speakers, c.down, c.up));
        EXPECT_THAT(pFilter->TakeCalls(), ElementsAre("SetSpeakerSetup(" + std::to_string(c.speakerMode) + ", " +
                                                          std::to_string(c.mask) + ")",
                                                      "SetDownmixType(0, " + std::to_string(c.downmixType) + ")",
                                                      "SetUpmixType(0, " + std::to_string(c.upmixType) + ")"))
            << "case " << &c - cases;
    }
}

TEST(AudioRemix, TheDecoderSwitchesSpdifAndMixesByItself)
{
    const CComPtr pDecoder = new Support::CRecordingAudioDecoder;
    pDecoder->Refuse("SetSpdif");
    // The result is still a success although SetSpdif is refused, so that refusal must not end the
    // sequence as the others do.
    EXPECT_OK(ConfigAudioFilter(pDecoder, Speakers::Spdif, Down::Basic, Up::Basic));
    EXPECT_THAT(pDecoder->TakeCalls(),
                ElementsAre("SetSpdif(1)", "SetSpeakerSetup(0, 3)", "SetDownmixType(0, 104)", "SetUpmixType(0, 101)"));

    // Default and a number without a row in the table above are treated alike: ClearAll takes the
    // place of the three calls.
    for (const Speakers speakers : {Speakers::Default, static_cast<Speakers>(10)})
    {
        EXPECT_OK(ConfigAudioFilter(pDecoder, speakers, Down::Basic, Up::Basic));
        EXPECT_THAT(pDecoder->TakeCalls(), ElementsAre("SetSpdif(0)", "ClearAll()"));
    }
}

TEST(AudioRemix, TheFirstRefusalEndsTheCalls)
{
    const CComPtr pFilter = new Support::CRecordingAudioDecoder(CLSID_KySoundProc);
    pFilter->Refuse("SetSpeakerSetup");
    EXPECT_HR(E_FAIL, ConfigAudioFilter(pFilter, Speakers::Stereo, Down::Basic, Up::Basic));
    EXPECT_THAT(pFilter->TakeCalls(), ElementsAre("SetSpeakerSetup(0, 3)"));

    pFilter->Hide<IKyAudioRemix>();
    // The refusal from above is still in force, so getting E_NOINTERFACE and not E_FAIL shows that
    // the interface is needed before any call is made.
    EXPECT_HR(E_NOINTERFACE, ConfigAudioFilter(pFilter, Speakers::Stereo, Down::Basic, Up::Basic));
    EXPECT_HR(E_POINTER, ConfigAudioFilter(nullptr, Speakers::Stereo, Down::Basic, Up::Basic));
}
} // namespace
