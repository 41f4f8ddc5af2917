#include "ContentDetection/ElementaryIndex.h"
#include "ContentDetection/ProgramStream.h"
#include "ContentDetection/TransportStream.h"
#include "Support/Media.h"
#include "Support/TransportStreamBuilder.h"

using namespace ContentDetection;
using namespace Support;

namespace
{

Bytes Pattern(size_t size, uint8_t seed)
{
    Bytes bytes(size);
    for (size_t index = 0; index < size; ++index)
        bytes[index] = static_cast<std::byte>(index * 7 + seed + index / 251);
    return bytes;
}

void Append(Bytes& bytes, const Bytes& more)
{
    bytes.insert(bytes.end(), more.begin(), more.end());
}

Bytes Slice(const Bytes& bytes, size_t position, size_t count)
{
    position = std::min(position, bytes.size());
    return {bytes.begin() + static_cast<ptrdiff_t>(position),
            bytes.begin() + static_cast<ptrdiff_t>(std::min(bytes.size(), position + count))};
}

// Says where they first differ, not what they hold.
testing::AssertionResult SameBytes(const Bytes& actual, const Bytes& expected)
{
    const auto [differing, _] = std::ranges::mismatch(actual, expected);
    if (actual.size() == expected.size() && differing == actual.end())
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << actual.size() << " bytes where " << expected.size()
                                       << " were expected; the first difference at " << differing - actual.begin();
}

// The index of the streams found, or nothing where they are not those expected.
std::shared_ptr<const CElementaryIndex> IndexOf(ByteSource& source,
                                                const std::optional<MultiplexedStreams>& multiplexed,
                                                const std::vector<uint16_t>& expected)
{
    std::vector<uint16_t> ids;
    if (multiplexed)
        std::ranges::transform(multiplexed->streams, std::back_inserter(ids), &ElementaryStream::id);
    EXPECT_EQ(ids, expected);
    return multiplexed && ids == expected ? std::make_shared<const CElementaryIndex>(source, multiplexed->walker, ids)
                                          : nullptr;
}

// Whole, in reads one after another of sizes that fall across packets and places, from anywhere by one reader
// forwards and backwards, and past the end.
void ExpectReads(CElementaryFile file, const Bytes& expected)
{
    ASSERT_EQ(file.Size(), expected.size());
    EXPECT_TRUE(SameBytes(file.Read(0, expected.size() + 100), expected));
    EXPECT_TRUE(file.Read(expected.size(), 1).empty());
    EXPECT_EQ(file.Read(expected.size() - 5, 10), Slice(expected, expected.size() - 5, 10));

    for (const size_t count : {1, 183, 1000, 4096})
    {
        CElementaryFile reader = file;
        Bytes all;
        for (Bytes bytes; !(bytes = reader.Read(all.size(), count)).empty();)
            Append(all, bytes);
        EXPECT_TRUE(SameBytes(all, expected)) << count;
    }

    CElementaryFile reader = file;
    for (size_t step = 0; step < expected.size(); step += 97)
    {
        for (const size_t position : {step, expected.size() - 1 - step})
        {
            if (reader.Read(position, 300) != Slice(expected, position, 300))
                return ADD_FAILURE() << "A read of 300 bytes at " << position;
        }
    }
}

// Each packet of 188 bytes after as many bytes, such as a time of four, and before as many more, such as a check of
// sixteen, none of them a sync byte.
Bytes InPackets(const Bytes& packets, size_t before, size_t after)
{
    Bytes framed;
    for (size_t offset = 0; offset < packets.size(); offset += 188)
    {
        Append(framed, Bytes(before, std::byte{0xA5}));
        Append(framed, Slice(packets, offset, 188));
        Append(framed, Bytes(after, std::byte{0x5A}));
    }
    return framed;
}

// A PES packet of its own header with a time stamp, and the payload.
Bytes ProgramStreamPacket(uint8_t id, const Bytes& payload)
{
    const Bytes header = Hex("81 80 05 2100010001");
    const size_t length = header.size() + payload.size();
    return Hex("000001") + Bytes{std::byte{id}, static_cast<std::byte>(length >> 8), static_cast<std::byte>(length)} +
           header + payload;
}

} // namespace

// The programme's video and audio in PES packets of many sizes; before them a packet of the video that goes on with a
// packet begun before the file, and among them one of the video whose sync byte is damaged. Each stream reads as its
// payloads, less those two packets', in packets of 188 bytes, of 192 that begin with a time and of 204 that end in a
// check.
TEST(ElementaryIndex, ReadsEachStreamOfATransportStreamAsItsPayloads)
{
    constexpr size_t kFirstPart = 184 - 14; // Of a PES packet, after its header.
    Bytes file = SectionPackets(0, {Section(0x00, 1, Hex("0001 E100"))}) +
                 SectionPackets(0x100, {Section(0x02, 1, Hex("E101 F000 02E101F000 03E102F000"))});
    uint8_t videoCounter = 0;
    uint8_t audioCounter = 0;
    Append(file, ExactPacket(0x101, false, Pattern(100, 99), videoCounter++));
    Bytes video;
    Bytes audio;
    for (size_t index = 0; index < 60; ++index)
    {
        const Bytes videoPayload = Pattern(900 + 173 * index % 2100, static_cast<uint8_t>(index));
        Bytes packets = PesPackets(0x101, 0xE0, 3600 * static_cast<uint32_t>(index), videoPayload, videoCounter);
        if (index == 30)
        {
            packets[2 * 188] = std::byte{0x46};
            Append(video, Slice(videoPayload, 0, kFirstPart + 184));
            Append(video, Slice(videoPayload, kFirstPart + 2 * 184, videoPayload.size()));
        }
        else
            Append(video, videoPayload);
        Append(file, packets);

        const Bytes audioPayload = Pattern(200 + 31 * index % 300, static_cast<uint8_t>(100 + index));
        Append(file, PesPackets(0x102, 0xC0, 3600 * static_cast<uint32_t>(index), audioPayload, audioCounter));
        Append(audio, audioPayload);
    }

    for (const auto& [before, after] : {std::pair<size_t, size_t>{0, 0}, {4, 0}, {0, 16}})
    {
        SCOPED_TRACE(188 + before + after);
        const Bytes packets = InPackets(file, before, after);
        MemorySource source(packets);
        const auto index = IndexOf(source, FindTransportStreams(source), {0x101, 0x102});
        ASSERT_TRUE(index);
        EXPECT_TRUE(index->HasWholePacket(0));
        ExpectReads(CElementaryFile(index, 0), video);
        ExpectReads(CElementaryFile(index, 1), audio);
    }
}

// Packs of MPEG-2 video, AC-3 and linear PCM in the private stream, a padding packet and bytes that are no packet
// between them, one packet longer than a first read of the file; past the end code, a packet that counts no more.
// Linear PCM reads as a WAV file of its whole samples, little-endian.
TEST(ElementaryIndex, ReadsEachStreamOfAProgramStream)
{
    const Bytes pack = Hex("000001BA 44 0004 0004 01 0189C3 F8");
    const Bytes pcmHeader = Hex("A0 01 0004 00 01 80"); // 16 bits, 48 kHz, two channels.
    Bytes file = Hex("00 00 00 00") + pack;
    Bytes video;
    Bytes dolby;
    Bytes pcm;
    for (size_t index = 0; index < 40; ++index)
    {
        const Bytes videoPayload = Pattern(index == 7 ? 40000 : 500 + 97 * index % 1500, static_cast<uint8_t>(index));
        const Bytes dolbyPayload = Pattern(300 + 13 * index, static_cast<uint8_t>(50 + index));
        const Bytes pcmPayload = Pattern(997 + index + (index == 39 ? 3 : 0), static_cast<uint8_t>(150 + index));
        Append(file, pack + ProgramStreamPacket(0xE0, videoPayload) +
                         ProgramStreamPacket(0xBD, Hex("80 01 0001") + dolbyPayload) + Hex("FFFF FF"));
        Append(file, ProgramStreamPacket(0xBD, pcmHeader + pcmPayload) + Hex("000001BE 0004 FFFFFFFF"));
        Append(video, videoPayload);
        Append(dolby, dolbyPayload);
        Append(pcm, pcmPayload);
    }
    Append(file, Hex("000001B9") + pack + ProgramStreamPacket(0xE0, Pattern(1000, 1)));

    MemorySource source(file);
    const auto multiplexed = FindProgramStreams(source);
    const auto index = IndexOf(source, multiplexed, {0xE0, 0xBD80, 0xBDA0});
    ASSERT_TRUE(index);
    ExpectReads(CElementaryFile(index, 0), video);
    ExpectReads(CElementaryFile(index, 1), dolby);

    const StreamDescription& description = multiplexed->streams[2].description;
    EXPECT_EQ(description.bitsPerSample, 16u);
    const auto wave = CElementaryFile::OfPcm(index, 2, description);
    ASSERT_TRUE(wave);
    const size_t dataSize = 40660; // Of the 40,663 bytes, whole samples of two channels.
    ASSERT_EQ(pcm.size(), dataSize + 3);
    Bytes expected = Hex("'RIFF' F89E0000 'WAVEfmt ' 10000000 0100 0200 80BB0000 00EE0200 0400 1000 'data' D49E0000");
    for (size_t sample = 0; sample < dataSize; sample += 2)
        Append(expected, {pcm[sample + 1], pcm[sample]});
    ExpectReads(*wave, expected);

    EXPECT_FALSE(CElementaryFile::OfPcm(index, 2, {StreamType::Audio, L"PCM", 48000, 2, 24}));
}

// What ffmpeg copies out of a clip's streams, the judge of what the streams read.
TEST(ElementaryIndex, ReadsTheStreamsOfClipsAsFfmpegCopiesThem)
{
    const struct
    {
        const wchar_t* clip;
        std::vector<uint16_t> ids;
        std::vector<const wchar_t*> streams; // As ffmpeg copies each.
    } kCases[] = {
        {L"clip-ac3.vob", {0xE0, 0xBD80}, {L"clip-ac3.vob.m2v", L"clip-ac3.vob.ac3"}},
        {L"clip.ts", {0x100, 0x101}, {L"clip.ts.m2v", L"clip.ts.mp2"}},
    };
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.clip);
        const Bytes file = ReadFileBytes(MediaFile(test.clip));
        MemorySource source(file);
        auto multiplexed = FindTransportStreams(source);
        if (!multiplexed)
            multiplexed = FindProgramStreams(source);
        const auto index = IndexOf(source, multiplexed, test.ids);
        ASSERT_TRUE(index);
        for (size_t stream = 0; stream < test.streams.size(); ++stream)
        {
            const Bytes expected = ReadFileBytes(MediaFile(test.streams[stream]));
            CElementaryFile elementary(index, stream);
            EXPECT_TRUE(SameBytes(elementary.Read(0, static_cast<size_t>(elementary.Size())), expected)) << stream;
        }
    }
}

// One damaged time stamp at a stream's start would put it hours after the others: the stream's first time is that of
// the first of its packets that the next one agrees with.
TEST(ElementaryIndex, TellsAStreamsFirstTimeByTheStampsThatAgree)
{
    const Bytes clip = ReadFileBytes(MediaFile(L"clip.ts"));
    const auto firstTimes = [](const Bytes& file) {
        MemorySource source(file);
        const auto index = IndexOf(source, FindTransportStreams(source), {0x100, 0x101});
        std::vector<std::optional<uint64_t>> times;
        for (size_t stream = 0; index && stream < index->Count(); ++stream)
            times.push_back(index->FirstTime(stream));
        return times;
    };
    const std::vector<std::optional<uint64_t>> whole = firstTimes(clip);
    ASSERT_EQ(whole.size(), 2u);
    ASSERT_TRUE(whole[0] && whole[1]);

    for (const uint16_t pid : {uint16_t{0x100}, uint16_t{0x101}})
    {
        SCOPED_TRACE(testing::Message() << "PID " << pid);
        // The first packet of the PID that begins a PES packet; its time stamp lies 9 bytes into that packet.
        size_t at = 0;
        for (; at + 188 <= clip.size(); at += 188)
        {
            const auto byte = [&](size_t offset) { return std::to_integer<unsigned>(clip[at + offset]); };
            if ((byte(1) & 0x40) && ((byte(1) & 0x1F) << 8 | byte(2)) == pid)
                break;
        }
        ASSERT_LT(at + 188, clip.size());
        const auto control = std::to_integer<unsigned>(clip[at + 3]) >> 4 & 3;
        const size_t payload = at + 4 + (control & 2 ? 1 + std::to_integer<size_t>(clip[at + 4]) : 0);
        ASSERT_EQ(std::to_integer<unsigned>(clip[payload + 7]) & 0x80, 0x80u); // It has one.

        Bytes damaged = clip;
        damaged[payload + 9] |= std::byte{0x06}; // Two of its highest bits, some six hours later.
        const std::vector<std::optional<uint64_t>> times = firstTimes(damaged);
        ASSERT_EQ(times.size(), 2u);
        const size_t stream = pid == 0x100 ? 0 : 1;
        EXPECT_EQ(times[1 - stream], whole[1 - stream]);
        ASSERT_TRUE(times[stream]);
        EXPECT_NEAR(static_cast<double>(*times[stream]), static_cast<double>(*whole[stream]), 90'000.0);
    }
}

// The first-time rule on a program stream of one stream of video, a packet for each stamp given (none for a packet
// without one). One damaged stamp among the first, or two, or a stream that the clock wraps in; a stream of a single
// stamp has nothing to check it against and keeps it, and one of two that disagree tells nothing.
TEST(ElementaryIndex, TellsAStreamsFirstTimeFromItsFirstStamps)
{
    constexpr uint64_t kWrap = uint64_t{1} << 33;
    constexpr uint64_t kStart = 900'000;               // 10 s.
    constexpr uint64_t kDamaged = kStart + (1u << 31);           // Some six hours and a half later.
    constexpr uint64_t kOtherwiseDamaged = kStart + (1ull << 32); // Some thirteen hours later.
    constexpr uint64_t kFrame = 3'600;
    const auto packet = [](std::optional<uint64_t> stamp, const Bytes& payload) {
        // A time stamp of 33 bits: 3, 15 and 15 of them, each followed by a marker bit.
        const Bytes header =
            stamp ? Bytes{std::byte{0x81}, std::byte{0x80}, std::byte{5},
                          static_cast<std::byte>(0x21 | (*stamp >> 29 & 0x0E)), static_cast<std::byte>(*stamp >> 22),
                          static_cast<std::byte>(*stamp >> 14 | 1), static_cast<std::byte>(*stamp >> 7),
                          static_cast<std::byte>(*stamp << 1 | 1)}
                  : Hex("81 00 00");
        const size_t length = header.size() + payload.size();
        return Hex("000001 E0") + Bytes{static_cast<std::byte>(length >> 8), static_cast<std::byte>(length)} + header +
               payload;
    };
    const struct
    {
        const char* name;
        std::vector<std::optional<uint64_t>> stamps;
        std::optional<uint64_t> firstTime;
    } kCases[] = {
        {"sound", {kStart, kStart + kFrame, kStart + 2 * kFrame}, kStart},
        {"the first damaged", {kDamaged, kStart, kStart + kFrame}, kStart},
        {"the second damaged", {kStart, kDamaged, kStart + 2 * kFrame, kStart + 3 * kFrame}, kStart},
        {"the first two damaged", {kDamaged, kOtherwiseDamaged, kStart + 2 * kFrame, kStart + 3 * kFrame},
         kStart + 2 * kFrame},
        {"a frame earlier, as a picture shown before the one sent ahead of it", {kStart + kFrame, kStart}, kStart + kFrame},
        {"one stamp", {kStart}, kStart},
        {"one stamp among packets without", {std::nullopt, kStart, std::nullopt, std::nullopt}, kStart},
        {"two that disagree", {kStart, kDamaged}, std::nullopt},
        {"no stamp", {std::nullopt, std::nullopt}, std::nullopt},
        {"the clock wrapping after the first", {kWrap - kFrame, 0, kFrame}, kWrap - kFrame},
        {"the clock wrapping after the second", {kWrap - 2 * kFrame, kWrap - kFrame, 100}, kWrap - 2 * kFrame},
        {"the clock wrapping after a damaged first", {kDamaged, kWrap - kFrame, 100}, kWrap - kFrame},
        {"the clock wrapping backwards", {100, kWrap - kFrame, 100 + kFrame}, 100},
    };
    const Bytes pack = Hex("000001BA 44 0004 0004 01 0189C3 F8");
    for (const auto& test : kCases)
    {
        SCOPED_TRACE(test.name);
        Bytes file = pack;
        for (size_t index = 0; index < test.stamps.size(); ++index)
            Append(file, pack + packet(test.stamps[index], Pattern(700, static_cast<uint8_t>(index))));
        Append(file, Hex("000001B9"));
        MemorySource source(file);
        const auto index = IndexOf(source, FindProgramStreams(source), {0xE0});
        ASSERT_TRUE(index);
        EXPECT_EQ(index->FirstTime(0), test.firstTime);
    }
}
