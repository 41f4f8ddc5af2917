#include "Platform/Filters/Monitor.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

// The input thread holds the lock through a whole sample and lets the output threads in between its slices; without
// that, a thread that wants the lock waits for the whole sample, and its queue grows.
TEST(Monitor, ThreadThatWantsTheLockGetsItBetweenTheHoldersSlices)
{
    CMonitor monitor;
    bool bTaken = false; // Under the lock.
    std::unique_lock holder(monitor);

    std::thread other([&] {
        const std::scoped_lock lock(monitor);
        bTaken = true;
    });

    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!bTaken && std::chrono::steady_clock::now() < deadline)
        monitor.LetWaiterIn();
    EXPECT_TRUE(bTaken);
    holder.unlock();
    other.join();
}
