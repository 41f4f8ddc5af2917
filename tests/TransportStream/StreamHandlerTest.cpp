/*
 * Checks how transport packets on one PID become timed samples. A handler joins the PES payloads
 * into its sample queue, while a clock turns 90 kHz time stamps into stream times in units of 100
 * ns. Later tests drive the sample buffer, the payload extractor and the clock on their own. These
 * objects carry state from call to call, so the order of packets and time stamps matters in each
 * test.
 */
#include "Support/TransportStreamBuilder.h"
#include "TransportStream/Pes/StreamHandlers.h"

#include <gmock/gmock.h>

using namespace Support;
using testing::ElementsAre;
using SyncPoint = CMediaStreamHandler::SyncPoint;

namespace
{
Bytes Exact(uint8_t counter, bool bUnitStart, const Bytes& payload)
{
    return ExactPacket(0x100, bUnitStart, payload, counter);
}

// A PES packet whose PTS is a number of tenths of a second: 9000 is 0x2328.
const Bytes kAt1 = Hex("000001E0 0000 80 80 05 21 0001 4651");
// The lowest bit is a marker, so 0x8CA1 holds 0x4650, or 18000 ticks: 0.2 s.
const Bytes kAt2 = Hex("000001E0 0000 80 80 05 21 0001 8CA1");
const Bytes kUntimed = Hex("000001E0 0000 80 00 00");

using Sample = std::tuple<Bytes, std::optional<int64_t>, bool>;

std::vector<Sample> SamplesOf(const std::vector<Bytes>& packets, SyncPoint syncPoint = SyncPoint::AnyPesPacket)
{
    CStreamClock clock;
    CMediaStreamHandler handler(0x100);
    for (const Bytes& packet : packets)
        handler.ProcessPacket(CTsPacketHeader(packet), syncPoint, clock);
    // No later time stamp ends the last sample, so the end of the stream has to release it before
    // the loop below pops until null.
    handler.Samples().SetEndOfStream();

    std::vector<Sample> samples;
    while (const SamplePtr pSample = handler.Samples().Pop())
        samples.emplace_back(Bytes(pSample->Bytes().begin(), pSample->Bytes().end()), pSample->time,
                             pSample->bDiscontinuity);
    return samples;
}
} // namespace

TEST(StreamHandler, SampleRunsFromOneTimeStampToTheNext)
{
    // Counter 15 to 0 is an ordinary wrap. An untimed PES packet extends the open sample, so 'b'
    // follows 'a'. Two header bytes cannot hold the PTS and DTS announced by 0xC0, so 'c' counts
    // as untimed and joins them. Only the PTS before 'd' starts another sample.
    EXPECT_THAT(SamplesOf({
                    Exact(14, false, Hex("'before the start'")),
                    Exact(15, true, Hex("000001")), // The header is cut twice.
                    Exact(0, false, Hex("E0 0000 80 80 05 21")),
                    Exact(1, false, Hex("0001 4651 'a'")),
                    Exact(1, false, Hex("'repeated'")),
                    Exact(2, true, kUntimed + Hex("'b'")),
                    Exact(3, true, Hex("000001BE 0007 'padding'")),
                    Exact(4, true, Hex("000001E0 0000 80 C0 02 FFFF 'c'")), // No room for the time stamps.
                    Exact(5, true, kAt2 + Hex("'d'")),
                }),
                ElementsAre(Sample(Hex("'abc'"), 1'000'000, true), Sample(Hex("'d'"), 2'000'000, false)));
}

TEST(StreamHandler, AfterAGapMpeg2VideoWaitsForASequenceHeader)
{
    const Bytes header = Hex("000001B3");
    // Counter 1 is missing, so 'cut off' is dropped: it continues a PES packet that has lost data.
    const std::vector<Bytes> packets = {Exact(0, true, kAt1 + header), Exact(2, false, Hex("'cut off'")),
                                        Exact(3, true, kUntimed + Hex("'x'")), Exact(4, true, kAt2 + header)};
    // 'x' has no sequence header and is dropped too, so the mark of the gap moves on to the sample
    // at 0.2 s.
    EXPECT_THAT(SamplesOf(packets, SyncPoint::SequenceHeader),
                ElementsAre(Sample(header, 1'000'000, true), Sample(header, 2'000'000, true)));
    // Here any PES packet ends the wait: 'x' carries the mark, without a time, and the next sample
    // is continuous.
    EXPECT_THAT(SamplesOf(packets),
                ElementsAre(testing::_, Sample(Hex("'x'"), std::nullopt, true), Sample(header, 2'000'000, false)));
}

TEST(StreamHandler, EndlessSamplesAndUntakenTeletextStayBounded)
{
    std::vector<Bytes> packets = {Exact(0, true, kAt1 + Hex("'a'"))};
    CTeletextHandler teletext(0x100);
    for (int count = 1; count <= 12000; ++count)
    {
        packets.push_back(Packet(0x100, false, {}, count));
        teletext.ProcessPacket(packets.back());
    }

    const std::vector<Sample> samples = SamplesOf(packets);
    ASSERT_EQ(2u, samples.size());
    // The split loses nothing: both samples together hold 2,208,001 bytes.
    EXPECT_EQ(1u + 12000 * 184, std::get<0>(samples[0]).size() + std::get<0>(samples[1]).size());
    // Teletext is kept in whole packets of 188 bytes, so its limit is rounded down to a multiple
    // of 188.
    EXPECT_EQ(kLargestSampleSize / 188 * 188, teletext.GetNextSample()->Size());
}

TEST(StreamBuffer, DeliveredSamplesServeAgainWithinTheirMemoryLimit)
{
    CStreamBuffer buffer;
    const auto cycle = [&buffer](size_t samples, size_t size) {
        std::vector<SamplePtr> taken;
        for (size_t index = 0; index < samples; ++index)
            buffer.Add(Bytes(size), static_cast<int64_t>(index), false);
        buffer.CloseOpenSample();
        while (SamplePtr pSample = buffer.Pop())
            taken.push_back(std::move(pSample));
        // Read before the samples are given back, and used only to compare addresses.
        const CRefTimeBuffer* pLast = taken.back().get();
        for (SamplePtr& pSample : taken)
            buffer.Recycle(std::move(pSample));
        return pLast;
    };

    // The last sample back is the first to serve again.
    const CRefTimeBuffer* pSmall = cycle(3, 1000);
    buffer.Add(Bytes(10), 0, false);
    buffer.CloseOpenSample();
    EXPECT_EQ(pSmall, buffer.Pop().get());

    // Twenty samples of 100,000 bytes, again and again. Each grows to two blocks of 64 KB, and as many of those as fit
    // are kept.
    for (int round = 0; round < 3; ++round)
        cycle(20, 100'000);
    constexpr size_t kCapacity = 2 * 64 * 1024;
    // With a smaller limit the expected capacity below would be 0, and the check would show
    // nothing about reuse.
    static_assert(kMostSpareCapacity >= kCapacity);
    EXPECT_EQ(kMostSpareCapacity / kCapacity * kCapacity, buffer.GetSpareCapacity());
}

TEST(PayloadExtractor, FollowsTheClocksAcrossTheirWrap)
{
    CTransportStreamPayloadExtractor extractor;
    const Bytes last = Packet(0x100, true, Hex("07 50 FFFFFFFF FF2B 000001E0 0000 80 C0 0A 3FFFFFFFFF 1FFFFFFFFD"), 0);
    Bytes withField = last;
    // This bit announces an adaptation field, so the first eight bytes after the packet header are
    // read as one: length 7, flags 0x50 for random access and a PCR, then a PCR with base 2^33 - 1
    // and extension 299.
    withField[3] |= std::byte{0x20};
    constexpr int64_t kWrap = int64_t{1} << 33;

    const ExtractedPayload before = extractor.Extract(CTsPacketHeader(withField));
    EXPECT_EQ(kWrap - 1, before.pts);
    EXPECT_EQ(kWrap - 2, before.dts);
    EXPECT_EQ((kWrap - 1) * 300 + 299, before.pcr);
    EXPECT_TRUE(before.bRandomAccess);
    // The raw PTS is 9000, but it follows 2^33 - 1 in the same extractor, so a full turn is added.
    EXPECT_EQ(kWrap + 9000, extractor.Extract(CTsPacketHeader(Packet(0x100, true, kAt1, 1))).pts);
}

TEST(StreamClock, PassesOverJumpsAndDividesByTheRate)
{
    CStreamClock clock;
    // Two seconds, 180,000 ticks, is the longest step that counts. At 180,001 the stream time
    // stands still, but the new time stamp becomes the reference: 1,080,002 lies 179,999 ticks
    // behind it, which leaves 111 of the 20,000,000 units.
    const std::pair<int64_t, int64_t> steps[] = {
        {900'000, 0}, {1'080'000, 20'000'000}, {1'260'001, 20'000'000}, {1'080'002, 111}, {900'000, 111}};
    for (const auto& [pts, streamTime] : steps)
        EXPECT_EQ(streamTime, clock.ConvertTimeStamp(pts)) << pts;

    // One second backwards divided by -2 is half a second forwards, added to the 111 already
    // reached.
    clock.SetRateDivisor(-2);
    EXPECT_EQ(5'000'111, clock.ConvertTimeStamp(810'000));
}
