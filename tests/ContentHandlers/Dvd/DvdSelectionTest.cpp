/*
 * Checks the lists of titles, chapters, audio streams, subpictures and angles that the player
 * offers for a disc. The lists come by name from a provider, and the chapters hang below the title
 * they belong to. Elements count from 0, while the navigator counts titles, chapters and angles
 * from 1 and streams from 0, so the recorded calls also check the conversion. Tests alter the
 * navigator's fields directly or raise events, to show which answers are asked for afresh. A
 * second fixture builds the title list without the player, so that single lookups of the navigator
 * can fail.
 */
#include "DvdFixture.h"

#include "ContentHandlers/Dvd/Selection/DvdTitles.h"
#include "Support/LoggingHost.h"

#include "Public/ElementSelection.h"
#include "Public/Ids/ElementSelections.h"
#include "Public/Ids/StreamDescriptions.h"
#include "Public/StreamSelection.h"

using namespace Support;
using namespace QVPC::ElementSelection;

namespace
{
using Selection = IQVPCRTElementSelection;

class DvdSelection : public DvdFixture
{
protected:
    void SetUp() override { Start(); }

    // Every call asks the provider again. A test that needs one list across a change has to keep
    // the pointer itself.
    CComPtr<Selection> Get(const wchar_t* pszName) const
    {
        return ValueOf(m_player.Control<IQVPCRTElementSelectionProvider>(),
                       &IQVPCRTElementSelectionProvider::GetElementSelection, CComBSTR(pszName));
    }

    CComPtr<Selection> ChaptersOf(long title) const
    {
        return ValueOf(Get(Titles), &Selection::GetElementSubSelection, title);
    }

    // Empty for a property that the element does not have.
    std::wstring Text(const wchar_t* pszName, long index, QVPCElementPropertyId id) const
    {
        CComVariant value;
        ValueOf(Get(pszName), &Selection::GetElementInfo, index)->GetProperty(id, &value);
        // The type of the variant decides, not the result of GetProperty, so a property that was
        // not delivered ends as an empty text.
        return value.vt == VT_BSTR ? value.bstrVal : L"";
    }
};

TEST_F(DvdSelection, TitlesFollowTheNavigatorAndTryEveryWayToStart)
{
    const auto pTitles = Get(Titles);
    EXPECT_EQ(ValueOf(pTitles, &Selection::GetElementCount), 3);
    SignalsOf(EC_DVD_TITLE_CHANGE, 3);
    // The event names title 3, which is element 2.
    EXPECT_EQ(ValueOf(m_player.Control<IQVPCRTItemSelection>(), &IQVPCRTItemSelection::GetCurrentItem), 2);

    ASSERT_OK(pTitles->SelectElement(0));
    // With the first two ways refused, only starting at time 0 of the title is left. Refused calls
    // are recorded too, so the list shows the whole order of attempts for title 2.
    m_navigator->Refuse("PlayTitle");
    m_navigator->Refuse("PlayChapterInTitle");
    ASSERT_OK(pTitles->SelectElement(1));
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"PlayTitle(1, 4)", "PlayTitle(2, 4)", "PlayChapterInTitle(2, 1, 4)",
                                               "PlayAtTimeInTitle(2, 0:0:0.0, 4)"}));
    EXPECT_EQ(ValueOf(pTitles, &Selection::GetCurrentElement), 1);
}

TEST_F(DvdSelection, EachTitleHasItsChapters)
{
    const auto pChapters = ChaptersOf(2);
    EXPECT_EQ(ValueOf(pChapters, &Selection::GetElementCount), 6);
    // Title 3 is not playing yet, so none of its chapters is current. Selecting one must then name
    // the title as well, as in PlayChapterInTitle(3, 5, 4).
    EXPECT_EQ(ValueOf(pChapters, &Selection::GetCurrentElement), -1);
    ASSERT_OK(pChapters->SelectElement(4));

    // The location is set before the event, so it is in place when the change is handled. Now that
    // title 3 plays, chapter 5 is element 4, and selecting needs only PlayChapter.
    m_navigator->location = {.TitleNum = 3, .ChapterNum = 5};
    SignalsOf(EC_DVD_TITLE_CHANGE, 3);
    EXPECT_EQ(ValueOf(pChapters, &Selection::GetCurrentElement), 4);
    ASSERT_OK(pChapters->SelectElement(5));

    const auto pStep = m_player.Control<IQVPCRTItemStep>();
    EXPECT_TRUE(ValueOf(pStep, &IQVPCRTItemStep::CanSelectNextItem)); // The disc decides what follows the last one.
    // Steps are left to the navigator's own next and previous commands; no chapter number is
    // worked out for them.
    ASSERT_OK(pStep->SelectNextItem());
    ASSERT_OK(pStep->SelectPrevItem());
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"PlayChapterInTitle(3, 5, 4)", "PlayChapter(6, 4)", "PlayNextChapter(4)",
                                               "PlayPrevChapter(4)"}));
}

TEST_F(DvdSelection, StreamsAndAnglesAreSelected)
{
    const auto pAngles = m_player.Control<IQVPCRTAngleSelection>();
    EXPECT_EQ(ValueOf(pAngles, &IQVPCRTAngleSelection::GetCurrentAngle), 2);
    // The disc has three angles, so 2 is the last index and 3 is out of range.
    EXPECT_FALSE(ValueOf(pAngles, &IQVPCRTAngleSelection::CanSelectAngle, 3));
    ASSERT_OK(pAngles->SelectAngle(1));

    EXPECT_EQ(ValueOf(Get(AudioPrimary), &Selection::GetCurrentElement), 1);
    EXPECT_FALSE(ValueOf(Get(AudioPrimary), &Selection::CanSelectElement, 1));
    // From stream 1 the step goes to stream 0, which is sent unchanged because streams count from
    // 0 on both sides.
    ASSERT_OK(Get(AudioPrimary)->SelectPrevElement());

    const auto pSubpictures = m_player.Control<IQVPCRTSubpictureStreamSelect>();
    ASSERT_OK(pSubpictures->SelectSubpictureStream(0));
    EXPECT_TRUE(ValueOf(pSubpictures, &IQVPCRTSubpictureStreamSelect::GetSubpictureState));
    ASSERT_OK(pSubpictures->SetSubpictureState(VARIANT_FALSE));
    EXPECT_FALSE(ValueOf(pSubpictures, &IQVPCRTSubpictureStreamSelect::GetSubpictureState));

    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"SelectAngle(2, 4)", "SelectAudioStream(0, 4)",
                                               "SelectSubpictureStream(0, 4)", "SetSubpictureState(0, 4)"}));
}

TEST_F(DvdSelection, StepsCountFromWhatTheDiscHasChosen)
{
    EXPECT_FALSE(ValueOf(Get(Angles), &Selection::CanSelectNextElement)); // The last of three is shown.
    // No event announces this change. The step must read the angle from the navigator: 1 is shown,
    // so 2 is next.
    m_navigator->currentAngle = 1;
    ASSERT_OK(Get(Angles)->SelectNextElement());
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"SelectAngle(2, 4)"});
}

TEST_F(DvdSelection, ProhibitedOperationMakesItsElementsUnselectable)
{
    // Chapters appear twice because either of two prohibitions is enough to block them. The lists
    // are fetched once, before any prohibition is set.
    const std::pair<CComPtr<Selection>, ULONG> cases[] = {
        {Get(Titles), UOP_FLAG_Play_Title},
        {ChaptersOf(0), UOP_FLAG_Play_Chapter},
        {ChaptersOf(0), UOP_FLAG_Play_Chapter_Or_AtTime},
        {Get(AudioPrimary), UOP_FLAG_Select_Audio_Stream},
        {Get(SubpicturePrimary), UOP_FLAG_Select_SubPic_Stream},
        {Get(Angles), UOP_FLAG_Select_Angle},
    };
    for (const auto& [pSelection, operation] : cases)
    {
        m_navigator->prohibitedOperations = 0;
        // Asked first with nothing prohibited, so that the refusal below can only come from the
        // one flag.
        EXPECT_TRUE(ValueOf(pSelection, &Selection::CanSelectElement, 0)) << operation;
        m_navigator->prohibitedOperations = operation;
        EXPECT_FALSE(ValueOf(pSelection, &Selection::CanSelectElement, 0)) << operation;
    }
}

TEST_F(DvdSelection, StreamsAreDescribedAsTheyAreNow)
{
    EXPECT_EQ(Text(AudioPrimary, 1, QVPCElementProperty_Language), L"de");
    EXPECT_EQ(Text(AudioPrimary, 1, QVPCElementProperty_AudioFormat), QVPC::AudioFormat::HDA);
    EXPECT_EQ(Text(SubpicturePrimary, 0, QVPCElementProperty_Language), L"fr");
    EXPECT_EQ(Text(SubpicturePrimary, 0, QVPCElementProperty_LanguageExtension), QVPC::LanguageExtension::Forced);

    // A language of 0 gives no text at all, whereas attributes that cannot be read still give a
    // format, namely Unknown.
    m_navigator->audioLanguages[1] = 0;
    m_navigator->Refuse("GetAudioAttributes");
    EXPECT_EQ(Text(AudioPrimary, 1, QVPCElementProperty_Language), L"");
    EXPECT_EQ(Text(AudioPrimary, 1, QVPCElementProperty_AudioFormat), QVPC::AudioFormat::Unknown);
}

TEST_F(DvdSelection, ListThatChangedItsLengthMustBeAskedForAgain)
{
    const auto pAngles = Get(Angles);
    m_navigator->angles = 4;
    // The list was made for three angles and the disc now has four. It refuses to act on old
    // indexes, and only a newly fetched list works.
    EXPECT_HR(E_UNEXPECTED, pAngles->SelectNextElement());
    EXPECT_EQ(ValueOf(Get(Angles), &Selection::GetElementCount), 4);
}

TEST_F(DvdSelection, FailsAfterShutdownAndLetsGoOfItsParent)
{
    CComPtr<Selection> pTitles = Get(Titles);
    CComPtr<Selection> pChapters = ChaptersOf(0);
    ASSERT_OK(m_player.Close());

    EXPECT_FAILS(pTitles->SelectElement(0));
    EXPECT_FAILS(pChapters->SelectElement(0));
    EXPECT_FAILS(pChapters->SelectNextElement());
    // Release returns the references that are left, so 0 proves that the test held the last one.
    // The chapters go first: if they failed to let go of the titles, the next line would not reach
    // 0. Detach keeps the smart pointer from releasing a second time.
    EXPECT_EQ(pChapters.Detach()->Release(), 0u);
    EXPECT_EQ(pTitles.Detach()->Release(), 0u);
}
// The logging host is announced to the whole machine.
class DvdSelectionExclusive : public DvdSelection, protected LogCapture
{
protected:
    // Titles whose navigator can be made to vanish at one of the lookups that follow, counted from 1.
    CComPtr<Selection> TitlesLosingTheNavigator()
    {
        // The count is raised before it is compared, so the first lookup is number 1 and a refused
        // number of 0 never matches. The function keeps a pointer to the fixture, so the titles
        // must not outlive the test.
        const FilterLookup lookup = [this](REFIID iid, void** ppv) {
            return ++m_lookups == m_refusedLookup ? VFW_E_NOT_FOUND : m_navigator->QueryInterface(iid, ppv);
        };
        CComPtr<Selection> pTitles;
        EXPECT_OK(CreateComObjectAs<CDvdTitles>(&pTitles, Titles, CDvdNavigatorLink(lookup)));
        return pTitles;
    }

    void RefuseLookup(int lookup)
    {
        // Counting starts over here, so the number refers to the lookups after this call and not
        // to those since the list was made.
        m_lookups = 0;
        m_refusedLookup = lookup;
    }

private:
    std::atomic<int> m_lookups = 0;
    std::atomic<int> m_refusedLookup = 0;
};

// The list is counted first, with the navigator there; then the question looks it up, and then the disc's rules.
TEST_F(DvdSelectionExclusive, NavigatorLostBeforeTheQuestionLeavesTheAnswerThatWas)
{
    const auto pTitles = TitlesLosingTheNavigator();
    EXPECT_TRUE(ValueOf(pTitles, &Selection::CanSelectElement, 0));

    m_navigator->prohibitedOperations = UOP_FLAG_Play_Title;
    RefuseLookup(2);
    // Title play is prohibited by now, but with the second lookup lost the question cannot be put,
    // and the earlier answer stands. With no lookup refused, the same question gives false.
    EXPECT_TRUE(ValueOf(pTitles, &Selection::CanSelectElement, 0));
    RefuseLookup(0);
    EXPECT_FALSE(ValueOf(pTitles, &Selection::CanSelectElement, 0));

    m_navigator->prohibitedOperations = 0;
    // Nothing is prohibited any more, so the false below comes only from failing to read the
    // disc's rules at the third lookup. Unlike the case before, an unreadable rule counts as a no.
    RefuseLookup(3);
    const auto log = MessagesOf([&] { EXPECT_FALSE(ValueOf(pTitles, &Selection::CanSelectElement, 0)); });
    EXPECT_THAT(log, testing::Contains(testing::HasSubstr("), from call FindFilterInterface(&pDvdInfo2)")));
}
} // namespace
