#include "Foundation/Bytes/FileKind.h"

#include <array>

namespace
{
// A file's first bytes, and the same at an offset.
struct Signature
{
    size_t offset;
    std::string_view bytes;
    FileKind kind;
};

using namespace std::string_view_literals;

constexpr std::array kSignatures = {
    Signature{0, "OggS"sv, FileKind::Ogg},
    Signature{0, "fLaC"sv, FileKind::Flac},
    Signature{0, "\x1A\x45\xDF\xA3"sv, FileKind::Matroska},
    Signature{0, "FLV\x01"sv, FileKind::Flash},
    Signature{0, "MThd"sv, FileKind::Midi},
    Signature{0, "ID3"sv, FileKind::MpegAudio},
    Signature{0, "ADIF"sv, FileKind::MpegAudio},
    Signature{0, "#!AMR"sv, FileKind::Amr},
    Signature{0, "\x30\x26\xB2\x75\x8E\x66\xCF\x11"sv, FileKind::Asf},
    Signature{0, "\x00\x00\x01"sv, FileKind::MpegStream},
    Signature{0, "\x00\x00\x00\x01"sv, FileKind::MpegStream},
    Signature{0, "\x0B\x77"sv, FileKind::Dolby},
    Signature{0, "\x7F\xFE\x80\x01"sv, FileKind::Dts},
    Signature{4, "ftyp"sv, FileKind::IsoMedia},
    Signature{4, "moov"sv, FileKind::IsoMedia},
    Signature{4, "mdat"sv, FileKind::IsoMedia},
    Signature{4, "free"sv, FileKind::IsoMedia},
    Signature{4, "skip"sv, FileKind::IsoMedia},
    Signature{4, "wide"sv, FileKind::IsoMedia},
};

// RIFF and IFF files name their form after the length of the whole.
FileKind KindOfForm(ByteReader head)
{
    const bool riff = head.Match("RIFF") || head.Match("RF64");
    if (!riff && !head.Match("FORM"))
        return FileKind::Unknown;
    head.Skip(4);
    if (riff)
        return head.Match("WAVE")   ? FileKind::Wave
               : head.Match("AVI ") ? FileKind::Avi
               : head.Match("CDXA") ? FileKind::MpegStream
               : head.Match("RMID") ? FileKind::Midi
                                    : FileKind::Unknown;
    return head.Match("AIFF") || head.Match("AIFC") ? FileKind::Aiff : FileKind::Unknown;
}

// Packets start with 0x47, one every 188 bytes, or every 192 after a time of 4 bytes.
bool IsTransportStream(ByteSpan head)
{
    const auto syncAt = [&](size_t offset) { return offset < head.size() && head[offset] == std::byte{0x47}; };
    return (syncAt(0) && syncAt(188)) || (syncAt(4) && syncAt(196));
}

// An MPEG audio frame header, or that of an ADTS frame: 11 bits of sync, and a version other than the reserved one.
bool IsMpegAudioFrame(ByteReader head)
{
    const uint16_t header = head.U16BE();
    return head.Ok() && (header & 0xFFE0) == 0xFFE0 && (header & 0x0018) != 0x0008;
}
} // namespace

FileKind KindOfFile(ByteSpan head)
{
    if (const FileKind form = KindOfForm(ByteReader(head)); form != FileKind::Unknown)
        return form;
    if (IsTransportStream(head))
        return FileKind::MpegPackets;
    for (const Signature& signature : kSignatures)
    {
        ByteReader reader(head);
        if (reader.Skip(signature.offset).Match(signature.bytes))
            return signature.kind;
    }
    return IsMpegAudioFrame(ByteReader(head)) ? FileKind::MpegAudio : FileKind::Unknown;
}
