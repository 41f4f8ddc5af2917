/*
 * Tests two ways of ending a connection: a subscription that runs its callback once, and a link
 * whose Detach shuts out new calls and waits for running ones.
 */
#include "ContentHandlerBase/QVPCSubscription.h"

#include "ContentHandlerBase/HandlerLink.h"
#include "Support/Expect.h"

#include <future>

TEST(Subscription, UnregistersOnceWhetherUnsubscribedOrReleased)
{
    int nCalls = 0;
    const auto unregister = [&] { return ++nCalls, S_FALSE; };

    CComPtr<CQVPCSubscription> pSubscription;
    ASSERT_OK(CQVPCSubscription::CreateSubscription(unregister, &pSubscription));
    // The first call passes on the callback's S_FALSE. Later ones return S_OK without calling it,
    // and so does the release.
    EXPECT_HR(S_FALSE, pSubscription->Unsubscribe());
    EXPECT_HR(S_OK, pSubscription->Unsubscribe());
    pSubscription.Release();
    EXPECT_EQ(nCalls, 1);

    ASSERT_OK(CQVPCSubscription::CreateSubscription(unregister, &pSubscription));
    pSubscription.Release();
    EXPECT_EQ(nCalls, 2);
}

TEST(HandlerLink, DetachWaitsForTheCallUnderWayAndRefusesLaterOnes)
{
    CHandlerLink link;
    std::promise<void> entered;
    std::atomic<bool> bReturned = false;
    const auto probe = link.Bind([] { return S_OK; });
    const auto slowCall = link.Bind([&] {
        entered.set_value();
        // The probe uses the same link, so it fails once Detach refuses calls. If Detach waited
        // before refusing, both threads would hang.
        while (SUCCEEDED(probe())) // Until Detach has begun.
            std::this_thread::yield();
        bReturned = true;
        return S_OK;
    });

    const std::jthread caller([&] { slowCall(); });
    entered.get_future().wait();
    link.Detach();
    EXPECT_TRUE(bReturned);
    EXPECT_HR(E_FAIL, slowCall());
}
