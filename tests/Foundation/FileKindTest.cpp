#include "Foundation/Bytes/FileKind.h"

#include "Support/Media.h"
#include "Support/TestSource.h"

#include <gtest/gtest.h>

#include <functional>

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
    };
    for (const auto& [name, kind] : kMedia)
    {
        const auto bytes = Support::ReadFileBytes(Support::MediaFile(name));
        EXPECT_EQ(kind, KindOfFile(std::span(bytes).first(std::min(bytes.size(), kFileKindHeadSize)))) << name;
    }
}

// Files that ffmpeg's readers take, made from those of the build as other writers lay them out: zero bytes before a
// program stream's first pack or a video sequence header, zero bytes, other bytes or an APE tag before MPEG audio or
// ADTS frames, transport packets of 192 and 204 bytes, a capture that starts within a packet, and QuickTime files that
// begin with another atom than ffmpeg writes first (ftyp, of 20 bytes, and wide, of 8).
TEST(FileKind, OfFilesLaidOutByOtherWriters)
{
    using Bytes = std::vector<std::byte>;
    const auto zerosFirst = [](Bytes bytes) { return Support::WithLead(Support::Lead::Zeros, std::move(bytes)); };
    const auto junkFirst = [](Bytes bytes) { return Support::WithLead(Support::Lead::Junk, std::move(bytes)); };
    const auto tagFirst = [](Bytes bytes) { return Support::WithLead(Support::Lead::ApeTag, std::move(bytes)); };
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
        {L"tone.mp3", zerosFirst, FileKind::MpegAudio},
        {L"tone.mp3", junkFirst, FileKind::MpegAudio},
        {L"tone.mp3", tagFirst, FileKind::MpegAudio},
        {L"tone.aac", zerosFirst, FileKind::MpegAudio},
        {L"tone.aac", junkFirst, FileKind::MpegAudio},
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
