/*
 * Tests how a handler passes its signals to the host's event queue. Signals are queued when fired
 * and pushed later on another thread, or on the caller's own thread when Shutdown runs in the
 * queue's single-threaded apartment. The recording queue keeps names, values, sender and thread,
 * so the tests can check order and delivery.
 */
#include "ContentHandlerBase/Engine/TestHandler.h"

#include <thread>

using namespace Support;
using testing::ElementsAre;

namespace
{
class CSender : public CComObjectRootEx<CComMultiThreadModel>, public IQVCFEventSender
{
public:
    BEGIN_COM_MAP(CSender)
        COM_INTERFACE_ENTRY(IQVCFEventSender)
    END_COM_MAP()
};

using Signals = EngineFixture;
} // namespace

TEST_F(Signals, ArriveInFiringOrderOnAnotherThreadWithValuesAndSender)
{
    const auto pSender = Make<CSender>();
    m_pHandler->FireSimpleSignal(L"Before there is a queue");
    ASSERT_OK(m_pHandler->SetEventQueue(m_pQueue, pSender));
    m_pHandler->FireSignal(L"First", CComVariant(L"text"), CComVariant(7));
    // Joined at once, so the order between the two threads is fixed.
    std::thread([&] { m_pHandler->FireSimpleSignal(L"Second"); }).join();
    EXPECT_HR(S_OK, m_pHandler->FireSimpleSignal(L""));
    m_pHandler->FireSimpleSignal(L"Third");
    // Shutdown returns after the pending signals were delivered, which is why the names can be
    // read without waiting.
    ASSERT_OK(m_pHandler->Shutdown());
    m_pHandler->FireSimpleSignal(L"After the shutdown");

    ASSERT_THAT(m_pQueue->Names(), ElementsAre(L"First", L"Second", L"Third"));
    const RecordedSignal first = m_pQueue->Signals().front();
    EXPECT_TRUE(first.value1 == CComVariant(L"text") && first.value2 == CComVariant(7));
    EXPECT_TRUE(pSender.IsEqualObject(first.pSender));
    EXPECT_NE(GetCurrentThreadId(), first.threadId);
}

TEST_F(Signals, AnErrorIsTheGenericSignalWithItsCodeAndThenItsOwn)
{
    const std::pair<long, const wchar_t*> cases[] = {{3, QVPC::Signal::ErrorDiskEjected},
                                                     {6, QVPC::Signal::ErrorUnknown},
                                                     {7, QVPC::Signal::ErrorCopyProtection},
                                                     {99, QVPC::Signal::ErrorUnknown}};
    ASSERT_OK(Initialize());
    for (const auto& [lCode, pszSignal] : cases)
    {
        m_pHandler->FireErrorSignal(static_cast<ContentHandlerError>(lCode));
        // The specific signal comes last, so once it is there the generic one in front of it has
        // arrived too.
        ASSERT_TRUE(m_pQueue->WaitFor(pszSignal));
        EXPECT_TRUE(m_pQueue->Signals().front().value1 == CComVariant(lCode));
        EXPECT_THAT(TakeSignals(), ElementsAre(QVPC::Signal::ErrorGeneric, pszSignal));
    }
}

TEST_F(Signals, AReplacedQueueStillGetsItsSignalsAndMayCallBack)
{
    const auto pNewQueue = Make<RecordingEventQueue>();
    ASSERT_OK(Initialize());
    // The old queue holds the delivery up until the new one is in place, and then needs the setup lock.
    m_pQueue->OnPush([&](const RecordedSignal& signal) {
        if (signal.name != L"One")
            return;
        EXPECT_TRUE(WaitUntil([&] {
            // A probe goes to the queue that is current when it is fired, so its arrival in the
            // new queue proves that the exchange has happened.
            m_pHandler->FireSimpleSignal(L"Probe");
            return pNewQueue->Count(L"Probe") > 0;
        }));
        EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlayback::IsStopped));
    });
    m_pHandler->FireSimpleSignal(L"One");
    m_pHandler->FireSimpleSignal(L"Two");

    ASSERT_OK(m_pHandler->SetEventQueue(pNewQueue, nullptr));
    // Two was fired before the exchange and belongs to the old queue. SetEventQueue waits for that
    // delivery, so the count is final here.
    EXPECT_EQ(1u, m_pQueue->Count(L"Two"));
    EXPECT_EQ(0u, pNewQueue->Count(L"Two"));
}

TEST_F(Signals, ShutdownInTheQueuesOwnApartmentDeliversWhatIsPending)
{
    RunInSta([&] {
        ASSERT_OK(Initialize());
        m_pHandler->FireSimpleSignal(L"Pending");
        EXPECT_OK(m_pHandler->Shutdown());
        ASSERT_THAT(m_pQueue->Names(), ElementsAre(L"Pending"));
        // The delivery ran on this thread, inside Shutdown.
        EXPECT_EQ(GetCurrentThreadId(), m_pQueue->Signals().front().threadId);
    });
}
