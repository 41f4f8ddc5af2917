/*
 * Tests time events on two levels. The TimeEventTable tests feed positions to a CTimeEventTable
 * and read from m_fired which callbacks ran and why. The TimeEvents tests subscribe through the
 * handler and expect the events as signals in the queue, caused by a real seek and by real
 * playback.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"

using namespace Support;
using testing::ElementsAre;
using testing::IsEmpty;

namespace
{
class TimeEventTable : public testing::Test
{
protected:
    // Notes "<name><cause>" when it fires.
    LONGLONG Register(const std::string& name, LONGLONG llTime, LONG lFlags = 0)
    {
        // The cause is 0 for playing forward, 1 for playing backward, 2 for a seek forward and 3
        // for a seek backward, so "late1" means that playback passed the event going back.
        return m_table.Register(llTime, lFlags, {}, [this, name](const VARIANT& vCause, const VARIANT&) {
            m_fired.push_back(name + std::to_string(vCause.lVal));
        });
    }
    std::vector<std::string> PlayTo(LONGLONG llPosition)
    {
        // The position is passed as a function, so the table can tell whether a seek took place
        // while it was being read.
        m_table.UpdateTimeEventPosition([=] { return llPosition; });
        return std::exchange(m_fired, {});
    }
    std::vector<std::string> SeekTo(LONGLONG llPosition)
    {
        const CTimeEventTable::CSeekScope seeking(m_table);
        m_table.UpdateTimeEventPositionAfterSeek(llPosition);
        return std::exchange(m_fired, {});
    }

    CTimeEventTable m_table;
    std::vector<std::string> m_fired;
};

class TimeEvents : public EngineFixture
{
protected:
    HRESULT Subscribe(LONGLONG llTime, const wchar_t* pszName, IQVPCSubscription** ppSubscription)
    {
        CComVariant vUserData(L"mine");
        return m_pHandler->SubscribeForTimeEventNotification(llTime, CComBSTR(pszName), 0, &vUserData, ppSubscription);
    }
};
} // namespace

TEST_F(TimeEventTable, FiresInOrderWheneverPlaybackCrossesATime)
{
    Register("late", 20);
    Register("first", 10);
    Register("second", 10);
    EXPECT_THAT(PlayTo(9), IsEmpty());
    // An event fires when the position gets to its time, not only beyond it, and equal times keep
    // the order of registration. Going back from 20 to 15 passes the event at 20 again, but not
    // those at 10.
    EXPECT_THAT(PlayTo(20), ElementsAre("first0", "second0", "late0"));
    EXPECT_THAT(PlayTo(20), IsEmpty());
    EXPECT_THAT(PlayTo(15), ElementsAre("late1"));
}

TEST_F(TimeEventTable, ASeekFiresWhatItPassesAndDropsWhatIsNotKept)
{
    Register("plain", 10);
    Register("kept", 20, 0x1);
    Register("permanent", 25, 0x10);
    EXPECT_THAT(SeekTo(30), ElementsAre("plain2", "kept2", "permanent2"));
    // Only the event without flags is gone. It is the seek that drops it: played events, as in the
    // test above, can fire again.
    EXPECT_THAT(SeekTo(5), ElementsAre("kept3", "permanent3"));
}

TEST_F(TimeEventTable, IgnoresUnknownPositionsAndThoseFromBeforeASeek)
{
    Register("event", 10, 0x1);
    EXPECT_THAT(PlayTo(15), ElementsAre("event0"));
    EXPECT_THAT(PlayTo(-1), IsEmpty());
    // The seek from 15 to 5 passes the event, but its entry goes away with the unused result of
    // SeekTo. The 16 was read before the seek took effect and must be ignored. Otherwise the event
    // would fire on the way from 5 to 16 and again on the way back to 6.
    m_table.UpdateTimeEventPosition([&] {
        SeekTo(5);
        return 16;
    });
    EXPECT_THAT(PlayTo(6), IsEmpty());
}

TEST_F(TimeEventTable, ACallbackMayRemoveAnEventThatIsDueWithIt)
{
    LONGLONG llCookie = 0;
    // Both events are due in the same update. The callback at 10 removes the one at 11, which must
    // then not fire. Going back to 0 runs the callback again, now with a cookie that is no longer
    // registered.
    m_table.Register(10, 0, {}, [&](const VARIANT&, const VARIANT&) { m_table.Unregister(llCookie); });
    llCookie = Register("removed", 11);
    EXPECT_THAT(PlayTo(20), IsEmpty());
    EXPECT_THAT(PlayTo(0), IsEmpty());
}

TEST_F(TimeEvents, ReachTheHostFromSeeksAndFromPlaybackUntilUnsubscribed)
{
    ASSERT_OK(OpenTone());
    CComPtr<IQVPCSubscription> pSought, pEnded, pPlayed;
    // The seek to 0.2 s passes the two events at 0.1 s, one of them already unsubscribed, and
    // playback from there reaches the one at 0.25 s.
    ASSERT_OK(Subscribe(kSecond / 10, L"Sought", &pSought));
    ASSERT_OK(Subscribe(kSecond / 10, L"Ended", &pEnded));
    ASSERT_OK(Subscribe(kSecond / 4, L"Played", &pPlayed));
    EXPECT_OK(pEnded->Unsubscribe());

    ASSERT_OK(m_pHandler->Seek(kSecond / 5, nullptr));
    ASSERT_OK(m_pHandler->Play());
    ASSERT_TRUE(m_pQueue->WaitFor(L"Played"));
    const std::vector<RecordedSignal> signals = m_pQueue->Signals();
    EXPECT_EQ(L"Sought", signals[0].name);
    EXPECT_TRUE(signals[0].value1 == CComVariant(2) && signals[0].value2 == CComVariant(L"mine"));
    EXPECT_EQ(QVPC::Signal::Play, signals[1].name);
    EXPECT_TRUE(signals[2].value1 == CComVariant(0));

    // A subscription may outlive the handler, and ending it then still succeeds.
    m_pHandler.Release();
    EXPECT_HR(S_OK, pPlayed->Unsubscribe());
}

TEST_F(TimeEvents, NeedATimeANameAndAPlaceForTheSubscription)
{
    CComPtr<IQVPCSubscription> pSubscription;
    EXPECT_HR(E_INVALIDARG, Subscribe(-1, L"Name", &pSubscription));
    EXPECT_HR(E_INVALIDARG, Subscribe(0, L"", &pSubscription));
    EXPECT_HR(E_POINTER, Subscribe(0, L"Name", nullptr));
}
