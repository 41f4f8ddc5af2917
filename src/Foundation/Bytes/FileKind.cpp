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
    Signature{0, ".snd"sv, FileKind::SunAu},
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
    Signature{4, "pnot"sv, FileKind::IsoMedia},
    Signature{4, "uuid"sv, FileKind::IsoMedia},
    // Not "junk": the system's splitter does not read a file that starts with it, and does not come through trying.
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

// Transport packets: 188 bytes, 192 with a time of 4 bytes first, or 204 with a check of 16 bytes after.
struct PacketLayout
{
    size_t size;
    size_t syncOffset;
};
constexpr PacketLayout kPacketLayouts[] = {{188, 0}, {192, 4}, {204, 0}};

// Whether the sync bytes 0x47 of as many packets in a row start at the offset.
bool PacketsAt(ByteSpan head, const PacketLayout& layout, size_t offset, int count)
{
    for (int packet = 0; packet < count; ++packet, offset += layout.size)
    {
        if (offset >= head.size() || head[offset] != std::byte{0x47})
            return false;
    }
    return true;
}

// Two packets, where a file starts them.
bool IsTransportStream(ByteSpan head)
{
    return std::ranges::any_of(
        kPacketLayouts, [&](const PacketLayout& layout) { return PacketsAt(head, layout, layout.syncOffset, 2); });
}

// Three packets in a row after the end of a cut one, as in a capture that started within a packet.
bool IsTransportStreamCutShort(ByteSpan head)
{
    return std::ranges::any_of(kPacketLayouts, [&](const PacketLayout& layout) {
        for (size_t offset = 0; offset < layout.size; ++offset)
        {
            if (PacketsAt(head, layout, offset, 3))
                return true;
        }
        return false;
    });
}

// A program stream's pack start code 00 00 01 BA, after any number of zero bytes.
bool IsProgramStreamAfterZeros(ByteReader head)
{
    size_t zeros = 0;
    while (head.Match(std::string_view("\0", 1)))
        ++zeros;
    return zeros >= 2 && head.Match("\x01\xBA");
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
    if (IsProgramStreamAfterZeros(ByteReader(head)))
        return FileKind::MpegStream;
    for (const Signature& signature : kSignatures)
    {
        ByteReader reader(head);
        if (reader.Skip(signature.offset).Match(signature.bytes))
            return signature.kind;
    }
    if (IsTransportStreamCutShort(head))
        return FileKind::MpegPackets;
    return IsMpegAudioFrame(ByteReader(head)) ? FileKind::MpegAudio : FileKind::Unknown;
}
