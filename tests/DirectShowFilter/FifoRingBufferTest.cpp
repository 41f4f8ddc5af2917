/*
 * Checks a bounded byte queue whose reads and writes each take a time limit. ReadText and
 * WriteText turn the tests' strings into calls on the queue, and ReadText also checks the status.
 * The tests go through partial transfers, two threads, the end mark and flushing.
 */
#include "DirectShowFilter/Common/QVFifoRingBuffer.h"
#include "Support/TestSource.h"

#include <gmock/gmock.h>

#include <future>

namespace
{
using Fifo = CQVFifoRingBuffer<char>;

std::string ReadText(Fifo& fifo, int count, FifoStatus expected = FifoStatus::Finished, DWORD timeoutMs = 0)
{
    std::string text(count, '\0');
    int read = -1;
    EXPECT_EQ(expected, fifo.Read(count, text.data(), &read, timeoutMs));
    // A count still at -1 turns into npos here, so the whole zero-filled text comes back and fails
    // the comparison.
    return text.substr(0, read);
}

FifoStatus WriteText(Fifo& fifo, std::string_view text, DWORD timeoutMs = 0)
{
    int written = 0;
    return fifo.Write(static_cast<int>(text.size()), text.data(), &written, timeoutMs);
}
} // namespace

TEST(FifoRingBuffer, KeepsTheOrderAcrossTheWrapAndTimesOutAtBothEnds)
{
    Fifo fifo(8);
    EXPECT_EQ("", ReadText(fifo, 0));
    EXPECT_EQ("", ReadText(fifo, 1, FifoStatus::TimedOut));
    EXPECT_EQ(FifoStatus::Finished, WriteText(fifo, "abcde"));
    EXPECT_EQ("abc", ReadText(fifo, 3));

    int written = 0;
    // "de" is still queued, so only six of the eight bytes fit: "fghijk" goes in across the wrap
    // and the rest times out.
    EXPECT_EQ(FifoStatus::TimedOut, fifo.Write(8, "fghijklm", &written, 10));
    EXPECT_EQ(6, written);
    EXPECT_EQ("defghijk", ReadText(fifo, 9, FifoStatus::TimedOut, 10));

    EXPECT_EQ(FifoStatus::Refused, fifo.Write(1, "a", nullptr, 0));
    EXPECT_EQ(FifoStatus::Refused, fifo.Read(1, nullptr, &written, 0));
}

TEST(FifoRingBuffer, CarriesALongStreamBetweenTwoThreadsUpToItsEnd)
{
    const auto noise = Support::NoiseBytes(50'000);
    const std::string text(noise.begin(), noise.end());
    Fifo fifo(61);
    const std::jthread writer([&] {
        WriteText(fifo, text, INFINITE);
        fifo.SetEndOfStream();
    });

    // Asks for more than the 50,000 bytes that come, so only the end mark can finish this
    // unlimited wait.
    EXPECT_EQ(text, ReadText(fifo, 60'000, FifoStatus::Finished, INFINITE));
    EXPECT_TRUE(fifo.IsAtEnd());
    EXPECT_EQ(FifoStatus::Refused, WriteText(fifo, "a"));
}

TEST(FifoRingBuffer, FlushDropsWritesAndOnlyResetReopensAnEndedStream)
{
    Fifo fifo(8);
    WriteText(fifo, "abcd");
    fifo.SetEndOfStream();
    fifo.BeginFlush();
    int written = -1;
    EXPECT_EQ(FifoStatus::Flushing, fifo.Write(1, "e", &written, 0));
    EXPECT_EQ(-1, written);
    EXPECT_EQ("ab", ReadText(fifo, 2));
    EXPECT_FALSE(fifo.IsAtEnd());

    // The flush drops "cd", but the end mark outlives it until Reset.
    fifo.EndFlush();
    EXPECT_TRUE(fifo.IsAtEnd());
    fifo.Reset();
    EXPECT_EQ(FifoStatus::Finished, WriteText(fifo, "xy"));
    EXPECT_EQ("xy", ReadText(fifo, 2));
}

TEST(FifoRingBuffer, EvenTheShortestFlushEndsAWaitingWrite)
{
    Fifo fifo(4);
    auto write = std::async(std::launch::async, [&] { return WriteText(fifo, "abcdefghijkl", INFINITE); });
    // Getting "a" proves that the write has begun. At most four more of its twelve bytes fit, so
    // it is still unfinished when the flush comes.
    EXPECT_EQ("a", ReadText(fifo, 1, FifoStatus::Finished, INFINITE));

    fifo.BeginFlush();
    fifo.EndFlush();
    EXPECT_EQ(FifoStatus::Finished, write.get());
    EXPECT_EQ("", ReadText(fifo, 1, FifoStatus::TimedOut));
}
