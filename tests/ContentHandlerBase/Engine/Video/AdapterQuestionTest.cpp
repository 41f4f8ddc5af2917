/*
 * Checks CAdapterQuestion, which wraps a query that can be started early on another thread.
 * AskAhead starts it, and the next Answer takes that result instead of asking. An answer is used
 * once, after which Answer runs the query on its caller's thread.
 */
#include "ContentHandlerBase/Engine/Video/Chain/AdapterQuestion.h"
#include "Support/Expect.h"

#include <atomic>

TEST(AdapterQuestion, AnAnswerAskedAheadComesFromAnotherThreadAndServesOnce)
{
    // Atomic because the query runs on a different thread from the checks.
    std::atomic<int> asks = 0;
    std::atomic<DWORD> askingThread = 0;
    CAdapterQuestion question([&](bool& bNeeded) {
        ++asks;
        askingThread = GetCurrentThreadId();
        bNeeded = true;
        return S_OK;
    });

    question.AskAhead();
    bool bNeeded = false;
    ASSERT_OK(question.Answer(bNeeded));
    EXPECT_TRUE(bNeeded);
    EXPECT_EQ(1, asks);
    EXPECT_NE(GetCurrentThreadId(), askingThread);

    // The next chain asks for itself.
    bNeeded = false;
    ASSERT_OK(question.Answer(bNeeded));
    EXPECT_TRUE(bNeeded);
    EXPECT_EQ(2, asks);
    EXPECT_EQ(GetCurrentThreadId(), askingThread);
}

TEST(AdapterQuestion, AskingAheadAgainDropsTheAnswerNobodyTook)
{
    std::atomic<int> asks = 0;
    CAdapterQuestion question([&](bool&) {
        ++asks;
        return S_OK;
    });
    question.AskAhead();
    question.AskAhead();

    bool bNeeded = false;
    ASSERT_OK(question.Answer(bNeeded));
    // Both early queries ran, and Answer took the second result without asking. The next Answer
    // has nothing stored and makes it three.
    EXPECT_EQ(2, asks);
    ASSERT_OK(question.Answer(bNeeded));
    EXPECT_EQ(3, asks);
}

TEST(AdapterQuestion, AFailedQueryIsTheAnswersFailureAndDecidesNothing)
{
    CAdapterQuestion question([](bool& bNeeded) {
        // Sets the result and then fails, so the test can see that a failed query's value never
        // reaches the caller, asked ahead or not.
        bNeeded = true;
        return E_ACCESSDENIED;
    });
    for (const bool bAhead : {false, true})
    {
        if (bAhead)
            question.AskAhead();
        bool bNeeded = false;
        EXPECT_HR(E_ACCESSDENIED, question.Answer(bNeeded)) << bAhead;
        EXPECT_FALSE(bNeeded) << bAhead;
    }
}
