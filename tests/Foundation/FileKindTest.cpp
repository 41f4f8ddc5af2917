#include "Foundation/Bytes/FileKind.h"

#include "Support/Media.h"
#include "Support/TestSource.h"
#include "Support/TransportStreamBuilder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <ostream>
#include <random>

// For the messages of failed expectations.
void PrintTo(FileKind kind, std::ostream* os)
{
    *os << FileKindName(kind);
}

// Every kind of file that the build's media come in is told by its first bytes; that ffmpeg made them is the judge.
TEST(FileKind, OfEachMediumOfTheBuild)
{
    const std::pair<const wchar_t*, FileKind> kMedia[] = {
        {L"tone.wav", FileKind::Wave},
        {L"noise-long.aiff", FileKind::Aiff},
        {L"tone.aifc", FileKind::Aiff},
        {L"tone.au", FileKind::SunAu},
        {L"clip.avi", FileKind::Avi},
        {L"tone.mp3", FileKind::MpegAudio},
        {L"clip.vob", FileKind::MpegStream},
        {L"channel-h264.ts", FileKind::MpegPackets},
        {L"clip.mp4", FileKind::IsoMedia},
        {L"tone.m4a", FileKind::IsoMedia},
        {L"audio-first.mov", FileKind::IsoMedia},
        {L"clip.wmv", FileKind::Asf},
        {L"tone.aac", FileKind::MpegAudio},
        {L"clip.m2v", FileKind::MpegStream},
        {L"tone.wv", FileKind::WavPack},
        {L"clip.dv", FileKind::Dv},
        {L"clip.ogv", FileKind::Ogg},
        {L"tone.flac", FileKind::Flac},
        {L"clip.mkv", FileKind::Matroska},
        {L"clip-vp9.webm", FileKind::Matroska},
        {L"clip.flv", FileKind::Flash},
        {L"clip.h264", FileKind::H264},
        {L"clip-aud.h264", FileKind::H264},
    };
    for (const auto& [name, kind] : kMedia)
    {
        const auto bytes = Support::ReadFileBytes(Support::MediaFile(name));
        EXPECT_EQ(kind, KindOfFile(std::span(bytes).first(std::min(bytes.size(), kFileKindHeadSize)))) << name;
    }
}

// Files that ffmpeg's readers take, made from those of the build as other writers lay them out: zero bytes before a
// program stream's first pack or a video sequence header, zero bytes, other bytes or an APE tag before MPEG audio or
// ADTS frames (also of the longest frames, as a capture cut within one leaves them), an ID3 tag before FLAC, transport
// packets of 192 and 204 bytes, a capture that starts within a packet, and QuickTime files that begin with another
// atom than ffmpeg writes first (ftyp, of 20 bytes, and wide, of 8).
TEST(FileKind, OfFilesLaidOutByOtherWriters)
{
    using Bytes = std::vector<std::byte>;
    const auto zerosFirst = [](Bytes bytes) { return Support::WithLead(Support::Lead::Zeros, std::move(bytes)); };
    const auto junkFirst = [](Bytes bytes) { return Support::WithLead(Support::Lead::Junk, std::move(bytes)); };
    const auto tagFirst = [](Bytes bytes) { return Support::WithLead(Support::Lead::ApeTag, std::move(bytes)); };
    const auto id3First = [](Bytes bytes) { return Support::WithLead(Support::Lead::Id3Tag, std::move(bytes)); };
    const auto packetsOf = [](size_t before, size_t after) {
        return [=](const Bytes& bytes) {
            Bytes packets;
            for (size_t offset = 0; offset + 188 <= bytes.size(); offset += 188)
            {
                packets.insert(packets.end(), before, std::byte{0x2A});
                packets.insert(packets.end(), bytes.begin() + offset, bytes.begin() + offset + 188);
                packets.insert(packets.end(), after, std::byte{0xFF});
            }
            return packets;
        };
    };
    const auto cutAt = [](size_t offset) {
        return [=](const Bytes& bytes) { return Bytes(bytes.begin() + offset, bytes.end()); };
    };
    // The first atom, of 20 bytes, under another name; or the first two as one of 28.
    const auto firstAtom = [](std::string_view name, bool withTheNext) {
        return [=](Bytes bytes) {
            if (withTheNext)
                bytes[3] = std::byte{28};
            std::ranges::transform(name, bytes.begin() + 4, [](char c) { return static_cast<std::byte>(c); });
            return bytes;
        };
    };
    const struct
    {
        const wchar_t* file;
        std::function<Bytes(Bytes)> layOut;
        FileKind kind;
    } kCases[] = {
        {L"clip.vob", zerosFirst, FileKind::MpegStream},
        {L"clip.m2v", zerosFirst, FileKind::MpegStream},
        {L"clip.h264", zerosFirst, FileKind::H264},
        {L"tone.mp3", zerosFirst, FileKind::MpegAudio},
        {L"tone.mp3", junkFirst, FileKind::MpegAudio},
        {L"tone.mp3", tagFirst, FileKind::MpegAudio},
        {L"tone.aac", zerosFirst, FileKind::MpegAudio},
        {L"tone.aac", junkFirst, FileKind::MpegAudio},
        // Frames of 1,044 and 1,152 bytes, of which a head of 1,024 held no second.
        {L"tone-320.mp3", junkFirst, FileKind::MpegAudio},
        {L"tone-384.mp2", junkFirst, FileKind::MpegAudio},
        {L"tone.flac", id3First, FileKind::Flac},
        {L"channel-h264.ts", packetsOf(4, 0), FileKind::MpegPackets},
        {L"channel-h264.ts", packetsOf(0, 16), FileKind::MpegPackets},
        {L"channel-h264.ts", cutAt(100), FileKind::MpegPackets},
        {L"channel-h264.ts", [&](const Bytes& bytes) { return cutAt(150)(packetsOf(0, 16)(bytes)); },
         FileKind::MpegPackets},
        {L"audio-first.mov", firstAtom("pnot", false), FileKind::IsoMedia},
        {L"audio-first.mov", firstAtom("free", false), FileKind::IsoMedia},
        {L"audio-first.mov", firstAtom("skip", false), FileKind::IsoMedia},
        {L"audio-first.mov", firstAtom("wide", false), FileKind::IsoMedia},
        {L"audio-first.mov", firstAtom("uuid", true), FileKind::IsoMedia},
        {L"audio-first.mov", firstAtom("mdat", true), FileKind::IsoMedia},
        // The system's splitter does not read these, and does not come through trying whole: junk in the place of ftyp,
        // and before it.
        {L"audio-first.mov", firstAtom("junk", false), FileKind::Unknown},
        {L"audio-first.mov",
         [](Bytes bytes) {
             const Bytes ftyp(bytes.begin(), bytes.begin() + 20);
             const std::string_view junk("\0\0\0\x08junk", 8);
             std::ranges::transform(junk, bytes.begin(), [](char c) { return static_cast<std::byte>(c); });
             std::ranges::copy(ftyp, bytes.begin() + 8);
             return bytes;
         },
         FileKind::Unknown},
    };
    for (const auto& test : kCases)
    {
        const Bytes bytes = test.layOut(Support::ReadFileBytes(Support::MediaFile(test.file)));
        EXPECT_EQ(test.kind, KindOfFile(std::span(bytes).first(std::min(bytes.size(), kFileKindHeadSize))))
            << &test - kCases;
    }
}

// A head that is short, or that only begins like a kind, is of none; noise is of none either, nor is one MPEG audio
// frame header in other bytes that no frame follows, nor a DV header block without its subcode blocks.
TEST(FileKind, OfHeadsThatAreNone)
{
    using namespace std::string_view_literals;
    const std::string_view kHeads[] = {""sv,
                                       "RIFF"sv,
                                       "RIFF\x10\0\0\0WAV"sv,
                                       "RIFF\x10\0\0\0ACON"sv,
                                       "FORM\0\0\0\x04"sv,
                                       "\xFF\xE8\x00\x00"sv,
                                       "\x47\x10\x00\x10"sv,
                                       "Ogg"sv,
                                       "\x1F\x07\x00\x3F"sv};
    for (const std::string_view head : kHeads)
        EXPECT_EQ(FileKind::Unknown, KindOfFile(std::as_bytes(std::span(head)))) << testing::PrintToString(head);

    auto noise = Support::NoiseBytes(5000);
    EXPECT_EQ(FileKind::Unknown, KindOfFile(std::as_bytes(std::span(noise)).first(kFileKindHeadSize)));
    // A frame of 417 bytes, MPEG-1 layer III at 128 kbit/s and 44.1 kHz, whose next header would be within the head.
    const BYTE kFrameHeader[] = {0xFF, 0xFB, 0x90, 0x64};
    std::ranges::copy(kFrameHeader, noise.begin() + 100);
    EXPECT_EQ(FileKind::Unknown, KindOfFile(std::as_bytes(std::span(noise)).first(kFileKindHeadSize)));
    std::ranges::copy(kFrameHeader, noise.begin() + 100 + 417);
    EXPECT_EQ(FileKind::MpegAudio, KindOfFile(std::as_bytes(std::span(noise)).first(kFileKindHeadSize)));
}

// The first three frames of a second of 375 Hz, as ffmpeg writes it in MPEG-1 layer II, mono, at 64 kbit/s and 48 kHz:
// frames of 192 bytes, each with a byte 0x47 at offset 174, where a transport stream cut within a packet has its sync
// bytes.
constexpr std::string_view kMp2Head =
    "fffd44c44222121011124a2000000083fffffcc5aadddc397b48b38b89b8a329b6ab8a36af4a75af6aaf7bdedb6dbe6b"
    "e6b5ad6b5af9af7bdb8db7cd7cd6b5ad6b52b5ccd9ccecd4522a58494884c4f0a48dc6df35f35ad6b5ad7cdce8a23cda"
    "1af72489a8a5b4884ce9b6dbb42c6c102fa045930a4cb6db72d1f12804740d004e8a46db6c1e3d8700d6819041ce8ab4"
    "811297724819d02e2884ce82d20b42c6c102fa045930a4cc09492d1f12804740d004e8a4d00501e3d8700d6819041000"
    "fffd44c44322121111124a20000000aaaaaaaa377e74d78e31cb6e36d75dafe744bd302252ee444819d02e2881e7457a"
    "416858d98102fa04593041e48aa925a3e264804740d004f441e910a03c7b08b00d6819041e744bd302252ee444819d02"
    "e2881e7457a416858d98102fa04593041e48aa925a3e264804740d004f441e910a03c7b08b00d6819041e744bd302252"
    "ee444819d02e2881e7457a416858d98102fa04593041e48aa925a3e264804740d004f441e910a03c7b08b00d68190410"
    "fffd44c44322121111124a20000000aaaaaaaa377e74d78e31cb6e36d75dafe744bd302252ee444819d02e2881e7457a"
    "416858d98102fa04593041e48aa925a3e264804740d004f441e910a03c7b08b00d6819041e744bd302252ee444819d02"
    "e2881e7457a416858d98102fa04593041e48aa925a3e264804740d004f441e910a03c7b08b00d6819041e744bd302252"
    "ee444819d02e2881e7457a416858d98102fa04593041e48aa925a3e264804740d004f441e910a03c7b08b00d68190410";

// MPEG audio frames that place bytes as transport packets would, and QuickTime files whose first atom's size begins as
// an MPEG start code: one of 256 to 511 bytes, or one whose size follows in eight bytes. The atom's name tells, where
// it is one; where it is none, the start code does.
TEST(FileKind, OfHeadsThatBeginAsAnotherKind)
{
    using Support::Hex;
    const struct
    {
        Support::Bytes head;
        FileKind kind;
    } kCases[] = {
        {Hex(kMp2Head), FileKind::MpegAudio},
        {Hex("000001BA 'moov' 0000006C 'mvhd'"), FileKind::IsoMedia},
        {Hex("000001B3 'mdat' 00000000"), FileKind::IsoMedia},
        {Hex("00000100 'free' 00000000"), FileKind::IsoMedia},
        {Hex("000001FF 'ftyp' 'qt  ' 00000200"), FileKind::IsoMedia},
        {Hex("00000001 'mdat' 00000001 00000010"), FileKind::IsoMedia},
        {Hex("00000001 'wide' 00000000 00000010"), FileKind::IsoMedia},
        {Hex("000001BA 'junk' 00000000"), FileKind::Unknown},
        {Hex("000001BA 4400040004 01 0189C3 F8"), FileKind::MpegStream},
        {Hex("00000001 67 42C01E 8C8D40"), FileKind::MpegStream},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.kind, KindOfFile(test.head)) << &test - kCases;
}

// Quiet sound behind a header of no known kind, as containers that no parser here reads give it: samples a little below
// and a little above zero make the sync words and headers of ADTS, and a head of some kilobytes holds two in a row by
// chance.
TEST(FileKind, QuietSoundBehindAHeaderOfNoKnownKindIsNoMpegAudio)
{
    std::mt19937 random(7);
    std::normal_distribution<double> quiet(0, 10);
    int toldMpegAudio = 0;
    for (int file = 0; file < 300; ++file)
    {
        std::vector<std::byte> bytes(8);
        std::ranges::copy(std::as_bytes(std::span("caff\0\1\0", 8)), bytes.begin());
        while (bytes.size() < kFileKindHeadSize)
        {
            const auto sample = static_cast<uint16_t>(static_cast<int16_t>(std::lround(quiet(random))));
            bytes.push_back(static_cast<std::byte>(sample >> 8));
            bytes.push_back(static_cast<std::byte>(sample & 0xFF));
        }
        toldMpegAudio += KindOfFile(bytes) == FileKind::MpegAudio;
    }
    EXPECT_EQ(toldMpegAudio, 0);
}

// An H.264 stream begins with its parameter sets, a sequence's before the picture's that refers to it, and both before
// the first slice; an access unit delimiter may come first, and supplemental information among them. Heads that only
// begin like one are streams of start codes of another kind, as MPEG video is, and so is noise behind a start code and
// the beginning of a sequence parameter set.
TEST(FileKind, OfH264StreamsByTheOrderOfTheirFirstUnits)
{
    using Support::Hex;
    using Support::operator+;
    const auto sequence = Hex("00000001 67 42C01E 8C8D40"); // Baseline profile, level 3, set 0.
    const auto picture = Hex("00000001 68 CE3C80");         // Set 0, of sequence set 0.
    const auto slice = Hex("000001 65 888400 FF");          // Of an IDR picture.
    const auto delimiter = Hex("00000001 09 F0");
    const auto information = Hex("000001 06 0501 AA 80");
    const struct
    {
        Support::Bytes head;
        FileKind kind;
    } kCases[] = {
        {sequence + picture + slice, FileKind::H264},
        {delimiter + sequence + picture + slice, FileKind::H264},
        {sequence + information + picture + slice, FileKind::H264},
        {sequence + picture, FileKind::H264}, // The head ends before the first slice.
        {picture + sequence + slice, FileKind::MpegStream},
        {sequence + slice + picture, FileKind::MpegStream},
        {sequence + delimiter + picture + slice, FileKind::MpegStream},
        {sequence + Hex("00000001 68 A880") + slice, FileKind::MpegStream},           // Of sequence set 1.
        {Hex("00000001 67 43C01E 8C8D40") + picture + slice, FileKind::MpegStream},   // Of no profile.
        {Hex("00000001 07 42C01E 8C8D40") + picture + slice, FileKind::MpegStream},   // Of no reference level.
        {Hex("00000001 67 42C11E 8C8D40") + picture + slice, FileKind::MpegStream},   // A reserved bit set.
        {sequence + Hex("000001 0C FFFF80") + picture + slice, FileKind::MpegStream}, // Filler data.
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.kind, KindOfFile(test.head)) << &test - kCases;

    std::mt19937 random(11);
    int toldH264 = 0;
    for (int head = 0; head < 300; ++head)
    {
        Support::Bytes bytes = sequence;
        while (bytes.size() < kFileKindHeadSize)
            bytes.push_back(static_cast<std::byte>(random()));
        toldH264 += KindOfFile(bytes) == FileKind::H264;
    }
    EXPECT_EQ(toldH264, 0);
}
