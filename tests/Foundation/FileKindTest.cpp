#include "Foundation/Bytes/FileKind.h"

#include "Support/Media.h"
#include "Support/TestSource.h"

#include <gtest/gtest.h>

// Every kind of file that the build's media come in is told by its first bytes; that ffmpeg made them is the judge.
TEST(FileKind, OfEachMediumOfTheBuild)
{
    const std::pair<const wchar_t*, FileKind> kMedia[] = {
        {L"tone.wav", FileKind::Wave},
        {L"noise-long.aiff", FileKind::Aiff},
        {L"clip.avi", FileKind::Avi},
        {L"tone.mp3", FileKind::MpegAudio},
        {L"clip.vob", FileKind::MpegStream},
        {L"channel-h264.ts", FileKind::MpegPackets},
        {L"clip.mp4", FileKind::IsoMedia},
        {L"tone.m4a", FileKind::IsoMedia},
        {L"audio-first.mov", FileKind::IsoMedia},
        {L"clip.wmv", FileKind::Asf},
    };
    for (const auto& [name, kind] : kMedia)
    {
        const auto bytes = Support::ReadFileBytes(Support::MediaFile(name));
        EXPECT_EQ(kind, KindOfFile(std::span(bytes).first(std::min(bytes.size(), kFileKindHeadSize)))) << name;
    }
}

// A head that is short, or that only begins like a kind, is of none; noise is of none either.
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
                                       "Ogg"sv};
    for (const std::string_view head : kHeads)
        EXPECT_EQ(FileKind::Unknown, KindOfFile(std::as_bytes(std::span(head)))) << testing::PrintToString(head);

    const auto noise = Support::NoiseBytes(5000);
    EXPECT_EQ(FileKind::Unknown, KindOfFile(std::as_bytes(std::span(noise)).first(kFileKindHeadSize)));
}
