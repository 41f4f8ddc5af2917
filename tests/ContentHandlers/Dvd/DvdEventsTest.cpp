/*
 * Raises DVD events at the fake navigator and checks which signals the host gets, in which order,
 * and whether playback survives. SignalsOf drains earlier signals before each event, so a row sees
 * only its own. Two tests at the end need no player: one hands events straight to a handler, the
 * other checks the text for a mask of operations.
 */
#include "DvdFixture.h"

#include "ContentHandlers/Dvd/QVPCDvdContentHandler.h"

using namespace Support;
using namespace QVPC::Signal;

namespace
{
using DvdEvents = DvdFixture;

// One event and the exact sequence of signals it must cause; an empty list means that the host
// hears nothing.
struct EventCase
{
    long code;
    LONG_PTR parameter;
    Names signals;
};

TEST_F(DvdEvents, BecomeSignalsWhilePlaybackGoesOn)
{
    Start();
    // An error signal alone does not mean a stop: a changed parental level and an invalid region
    // are reported here while playback goes on. An unknown error code, 99, gives only Update.
    const EventCase cases[] = {
        {EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_VideoManagerMenu, {DomainChanged, Update}},
        {EC_DVD_TITLE_CHANGE, 2, {TitleChanged, Update}},
        {EC_DVD_CHAPTER_START, 3, {ChapterStart, Update}},
        {EC_DVD_AUDIO_STREAM_CHANGE, 0, {UpdateAvailableAudioStreams}},
        {EC_DVD_ANGLE_CHANGE, 1, {UpdateAvailableAngles}},
        {EC_DVD_ANGLES_AVAILABLE, 1, {UpdateAvailableAngles}},
        {EC_DVD_BUTTON_CHANGE, 4, {Update}},
        {EC_DVD_VALID_UOPS_CHANGE, 0, {Update}},
        {EC_DVD_STILL_ON, 0, {Update}},
        {EC_DVD_STILL_OFF, 0, {Update}},
        {EC_DVD_NO_FP_PGC, 0, {Update}},
        {EC_DVD_PLAYBACK_RATE_CHANGE, 20'000, {SpeedChanged}},
        {EC_DVD_PARENTAL_LEVEL_CHANGE, 5, {ErrorGeneric, ErrorParentalLevel}},
        {EC_DVD_ERROR, DVD_ERROR_InvalidDiscRegion, {ErrorGeneric, ErrorInvalidRegion, Update}},
        {EC_DVD_ERROR, 99, {Update}},
        {EC_DVD_WARNING, DVD_WARNING_Seek, {}},
        {EC_DVD_CURRENT_HMSF_TIME, 0x030201, {}},
        {EC_DVD_DISC_INSERTED, 0, {}},
    };
    for (const auto& [code, parameter, signals] : cases)
        EXPECT_EQ(SignalsOf(code, parameter), signals) << std::hex << code;

    // Checked once after all rows, since none may stop playback. The whole table leads to a single
    // command to the navigator.
    EXPECT_TRUE(IsPlaying());
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"PlayTitle(1, 0)"});
}

TEST_F(DvdEvents, FatalOnesStopAndCompleteInOrder)
{
    Start();
    // The order is part of the contract: errors come before Stop and Complete, while DomainChanged
    // and Update follow them.
    const EventCase cases[] = {
        {EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_Stop, {Stop, Complete, DomainChanged, Update}},
        {EC_DVD_WARNING, DVD_WARNING_Read, {ErrorGeneric, ErrorRead, Stop, Complete}},
        {EC_DVD_DISC_EJECTED, 0, {ErrorGeneric, ErrorDiskEjected, Stop, Complete}},
        {EC_DVD_ERROR, DVD_ERROR_Unexpected, {ErrorGeneric, ErrorUnknown, Stop, Complete, Update}},
        {EC_DVD_ERROR, DVD_ERROR_CopyProtectFail, {ErrorGeneric, ErrorCopyProtection, Stop, Complete, Update}},
        {EC_DVD_ERROR, DVD_ERROR_LowParentalLevel, {ErrorGeneric, ErrorParentalLevel, Stop, Complete, Update}},
        {EC_DVD_ERROR, DVD_ERROR_MacrovisionFail, {ErrorGeneric, ErrorUnknown, Stop, Complete, Update}},
        {EC_USERABORT, 0, {ErrorGeneric, ErrorUserAbort, Stop, Complete}},
    };
    for (const auto& [code, parameter, signals] : cases)
    {
        // The previous row stopped the graph, so each row has to play again. The signals of this
        // Play are drained by SignalsOf before it raises the event.
        ASSERT_OK(Playback()->Play());
        EXPECT_EQ(SignalsOf(code, parameter), signals) << std::hex << code << ", " << parameter;
        EXPECT_EQ(m_navigator->State(), State_Stopped);
    }
}

TEST_F(DvdEvents, DomainWithoutAspectRatioHasNoPicture)
{
    Start();
    // A width of 0 in the aspect ratio marks a domain without video. The handler looks at it when
    // the domain changes, so the field has to be set before the event is raised.
    m_navigator->aspectX = 0;
    EXPECT_EQ(SignalsOf(EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_VideoManagerMenu),
              (Names{DomainChanged, VideoDisabled, Update}));
    m_navigator->aspectX = 16;
    EXPECT_EQ(SignalsOf(EC_DVD_DOMAIN_CHANGE, DVD_DOMAIN_Title), (Names{DomainChanged, VideoEnabled, Update}));
}

// Makes two inherited members public, so that a test can call them without a graph or a player.
struct OpenDvdHandler : CQVPCDvdContentHandler
{
    using CNavigatorContentHandler::CanReadStreamValues;
    using CNavigatorContentHandler::HandleDirectShowEvent;
};

TEST(DvdAudioStream, NoneIsRecognisedWithoutItsSignExtended)
{
    const auto pHandler = Make<OpenDvdHandler>();
    EXPECT_TRUE(pHandler->CanReadStreamValues());
    // In a 64-bit build this cast gives 4294967295, not -1. The handler must therefore judge the
    // low 32 bits, or it would take "no stream" for a stream.
    pHandler->HandleDirectShowEvent(EC_DVD_AUDIO_STREAM_CHANGE, static_cast<LONG_PTR>(0xFFFFFFFFu), 0);
    EXPECT_FALSE(pHandler->CanReadStreamValues());
    pHandler->HandleDirectShowEvent(EC_DVD_AUDIO_STREAM_CHANGE, 0, 0);
    EXPECT_TRUE(pHandler->CanReadStreamValues());
}

TEST(DvdStatusText, ListsTheOperationsThatAreAllowed)
{
    // A set bit forbids an operation. The complement of 0x10009 leaves bits 0, 3 and 16 clear, and
    // these are the three operations listed, in the order of their bits.
    EXPECT_EQ(DvdUserOperationsConverter::ToString(~0x10009ul), L"Play_Title_Or_AtTime | Stop | Resume");
    EXPECT_EQ(DvdUserOperationsConverter::ToString(~0x20000ul), L"");
}
} // namespace
