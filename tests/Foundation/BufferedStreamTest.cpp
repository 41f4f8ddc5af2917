/*
 * Checks that a buffered stream behaves like the source beneath it, with read-ahead on and off.
 * The fixture holds a test stream of known noise whose faults, short reads and call counts the
 * tests control. Open puts the buffered stream on top of it, and ExpectRead compares result, count
 * and bytes with the source. Tests set the source's starting position before Open, since the
 * buffered stream starts from there. The last test covers creation and the buffer count taken from
 * the registry.
 */
#include "Foundation/Streams/BufferedStream.h"
#include "Support/Expect.h"
#include "Support/ScopedClass.h"
#include "Support/ScopedRegistryRoot.h"
#include "Support/TestStream.h"
#include "Support/Wait.h"

#include <random>

using namespace Support;

namespace
{

// Small enough that reads often cross buffers, whose boundaries fall on multiples of 100.
constexpr long kBufferSize = 100;
constexpr size_t kSourceSize = 20 * kBufferSize;

// The fixed seed gives the same bytes every time, so a failure can be repeated.
std::vector<std::byte> Noise()
{
    std::vector<std::byte> bytes(kSourceSize);
    std::ranges::generate(bytes, [random = std::mt19937(1)]() mutable { return static_cast<std::byte>(random()); });
    return bytes;
}

// The parameter turns read-ahead on.
class BufferedStream : public testing::TestWithParam<bool>
{
protected:
    void Open() { ASSERT_OK(QVFCreateBufferedStream(m_pSource, &m_pStream, kBufferSize, GetParam(), 3)); }

    // Asks for the count, and expects the result together with so many bytes from the position.
    void ExpectRead(ULONG count, HRESULT result, size_t position, ULONG delivered)
    {
        // The extra byte keeps the buffer from being empty when the count is 0.
        std::vector<std::byte> bytes(count + 1);
        // Starts at 1 so that a count of 0 must have been written by the call.
        ULONG read = 1;
        EXPECT_HR(result, m_pStream->Read(bytes.data(), count, &read));
        ASSERT_EQ(read, delivered);
        // The test for 0 comes first because the position may then lie at or past the end of the
        // source, where no byte can be addressed.
        EXPECT_TRUE(read == 0 || std::memcmp(bytes.data(), &m_pSource->bytes[position], read) == 0) << position;
    }

    // Keeps its own idea of the position and checks each read and seek against it. It stops at the
    // first failure, since later steps would only repeat the mismatch.
    void ReadAndSeekAtRandom(int steps)
    {
        std::mt19937 random(2);
        LONGLONG position = 0;
        for (int step = 0; step < steps && !HasFailure(); ++step)
        {
            const ULONG count = random() % (3 * kBufferSize);
            // A seek may have gone past the end, which makes the remainder negative: 2000 - 2049 =
            // -49 is clamped to 0. At 1950 a request for 299 bytes delivers 50 and S_FALSE.
            const ULONG delivered = std::clamp<LONGLONG>(kSourceSize - position, 0, count);
            ExpectRead(count, delivered == count ? S_OK : S_FALSE, position, delivered);
            position += delivered;

            // Near moves often stay within the buffer.
            const LONGLONG origins[] = {0, position, kSourceSize};
            const DWORD origin = random() % 3;
            // The target is absolute: either within -30 to +29 of the position but not below 0, or
            // anywhere from 0 to 2049, so the end can be passed.
            const LONGLONG target =
                random() % 2 ? std::max<LONGLONG>(position - 30 + random() % 60, 0) : random() % (kSourceSize + 50);
            ULONGLONG reached = 0;
            // Turns the target into an offset from the chosen origin. For example, 1950 counted
            // from the end is -50.
            ASSERT_OK(SeekStream(m_pStream, target - origins[origin], origin, &reached));
            // The assignment is intended: it carries the new position into the next step.
            ASSERT_EQ(position = reached, target);
        }
    }

    CComPtr<TestStream> m_pSource = Make<TestStream>(Noise());
    CComPtr<IStream> m_pStream;
};

INSTANTIATE_TEST_SUITE_P(, BufferedStream, testing::Bool(),
                         [](const auto& info) { return info.param ? "ReadAhead" : "OneBuffer"; });

} // namespace

TEST_P(BufferedStream, GivesTheSourcesBytesUnderRandomReadsAndSeeks)
{
    // 37 does not divide 100, so filling one buffer takes at least three reads, such as 37, 37 and
    // 26.
    for (const size_t longestRead : {SIZE_MAX, size_t{37}})
    {
        // The old stream goes first, so that it no longer uses the source while that is reset.
        m_pStream.Release();
        m_pSource->position = 0;
        m_pSource->longestRead = longestRead;
        Open();
        ReadAndSeekAtRandom(200);
    }
}

TEST_P(BufferedStream, ServesAReaderInTheSourcesOwnApartment)
{
    RunInSta([this] {
        Open();
        ReadAndSeekAtRandom(20);
        // Releases the stream in the apartment that opened it, rather than later when the fixture
        // is destroyed.
        m_pStream.Release();
    });
}

TEST_P(BufferedStream, StartsWhereTheSourceStandsAndEndsCleanlyOnABufferBoundary)
{
    m_pSource->position = kBufferSize;
    Open();
    ExpectRead(50, S_OK, 100, 50);

    const int seeks = m_pSource->seeks;
    // Moves from 150 back to 120, which the buffer still holds, so the source must see no seek.
    ASSERT_OK(SeekStream(m_pStream, 120, STREAM_SEEK_SET));
    EXPECT_EQ(m_pSource->seeks, seeks);

    // Ends exactly at 2000, a buffer boundary. The full count is delivered, so this is still S_OK,
    // and only the next read reports the end.
    ExpectRead(kSourceSize - 120, S_OK, 120, kSourceSize - 120);
    ExpectRead(1, S_FALSE, 0, 0);
    ExpectRead(1, S_FALSE, 0, 0);
}

TEST_P(BufferedStream, FailureComesAfterTheGoodBytesAndStaysUntilASeek)
{
    m_pSource->readsFailFrom = 250;
    Open();
    ExpectRead(400, S_FALSE, 0, 250);
    ExpectRead(1, STG_E_READFAULT, 0, 0);

    // The source is sound again, but the stream keeps reporting the failure until a seek clears
    // it.
    m_pSource->readsFailFrom = SIZE_MAX;
    ExpectRead(1, STG_E_READFAULT, 0, 0);
    ASSERT_OK(SeekStream(m_pStream, 250, STREAM_SEEK_SET));
    ExpectRead(400, S_OK, 250, 400);
}

TEST_P(BufferedStream, FailedSeekSkipsNoBytes)
{
    Open();
    ExpectRead(10, S_OK, 0, 10);
    EXPECT_HR(STG_E_SEEKERROR, SeekStream(m_pStream, -1, STREAM_SEEK_SET));
    // The failed seek has left the position at 10.
    ExpectRead(10, S_OK, 10, 10);

    m_pSource->seeksToFail = 2; // The way back fails too.
    EXPECT_HR(STG_E_SEEKERROR, SeekStream(m_pStream, 1000, STREAM_SEEK_SET));
    // With the way back lost as well, the position is unknown. Reads give the seek's error until a
    // later seek succeeds.
    ExpectRead(10, STG_E_SEEKERROR, 0, 0);
    ASSERT_OK(SeekStream(m_pStream, 20, STREAM_SEEK_SET));
    ExpectRead(10, S_OK, 20, 10);
}

TEST_P(BufferedStream, CopyReportsAFailingSourceAndAFullTarget)
{
    m_pSource->readsFailFrom = 250;
    Open();
    CComPtr<IStream> pTarget;
    ASSERT_OK(CreateStreamOnHGlobal(nullptr, TRUE, &pTarget));
    ULARGE_INTEGER read;
    ULARGE_INTEGER written;

    // The test source serves as a target that takes no bytes.
    EXPECT_HR(STG_E_MEDIUMFULL, m_pStream->CopyTo(m_pSource, {.QuadPart = 10}, nullptr, nullptr));
    EXPECT_HR(S_OK, m_pStream->CopyTo(pTarget, {.QuadPart = 40}, &read, &written));
    EXPECT_HR(STG_E_READFAULT, m_pStream->CopyTo(pTarget, {.QuadPart = 1000}, &read, &written));
    // The refused copy used up 10 bytes and the next one 40, so 250 - 50 = 200 good bytes remain
    // before the fault. Unlike Read, CopyTo reports the error together with them.
    EXPECT_EQ(read.QuadPart, 200u);
    EXPECT_EQ(written.QuadPart, 200u);
}

TEST_P(BufferedStream, CloneGoesOnAtTheSamePosition)
{
    Open();
    ExpectRead(130, S_OK, 0, 130);
    const CComPtr<IStream> pOriginal = m_pStream;
    // The clone replaces m_pStream because ExpectRead reads from there. The original is put back
    // afterwards and must not have moved with the clone.
    ASSERT_OK(pOriginal->Clone(&m_pStream));
    ExpectRead(500, S_OK, 130, 500);
    m_pStream = pOriginal;
    ExpectRead(500, S_OK, 130, 500);
}

TEST_P(BufferedStream, OnlyASuccessfulStatIsKept)
{
    m_pSource->statsToFail = 1;
    Open();
    STATSTG stat;
    EXPECT_HR(STG_E_ACCESSDENIED, m_pStream->Stat(&stat, STATFLAG_NONAME));
    EXPECT_OK(m_pStream->Stat(&stat, STATFLAG_NONAME));
    EXPECT_OK(m_pStream->Stat(&stat, STATFLAG_NONAME));
    EXPECT_EQ(stat.cbSize.QuadPart, kSourceSize);
    // The failed call and the first good one reach the source. The third is answered from what was
    // kept.
    EXPECT_EQ(m_pSource->stats, 2);
}

TEST(BufferedStreamCreation, RegistryOverridesTheBufferCountWithinBounds)
{
    const auto pSource = Make<TestStream>(Noise());
    const ScopedRegistryRoot registry(HKEY_CURRENT_USER);
    CComPtr<CBufferedStream> pStream;
    EXPECT_HR(E_INVALIDARG, CreateBufferedStream(pSource, &pStream, 0, true));
    EXPECT_HR(E_POINTER, CreateBufferedStream(nullptr, &pStream, 1, true));

    // 0 gives 50, 1 is raised to 3 and 100000 is cut to 5000. A value with all bits set ends at
    // the lower bound, as -1 would.
    for (const auto& [value, expected] : {std::pair<DWORD, DWORD>{0, 50}, {1, 3}, {7, 7}, {100000, 5000}, {~0u, 3}})
    {
        ASSERT_TRUE(registry.Set(L"Software\\Zolt\\Tarn", L"ZoltSourceFilterBufferNumber", REG_DWORD, &value, 4));
        ASSERT_OK(CreateBufferedStream(pSource, &pStream, 1, true));
        EXPECT_EQ(pStream->GetBufferCount(), expected);
    }
}
