#include "Foundation/Bytes/FileKind.h"

#include "Foundation/Bytes/H264Stream.h"

#include <algorithm>
#include <array>
#include <optional>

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
    Signature{0, "wvpk"sv, FileKind::WavPack},
    // Not Core Audio ("caff") or RealMedia (".RMF"): the system's splitter does not come through trying to read the
    // one, nor to the end of the other. Not Wave64, of which it gives a part, of a length that changes from one run to
    // the next, and nothing after a seek. Not Monkey's Audio ("MAC "), which no writer at hand makes to try it on.
};

// MP4 and QuickTime files are atoms, each its size in four bytes (or 1, for a size in eight after the name) and its
// name. The first atom's name is told before the start codes: a size of 256 to 511 bytes begins as one, 00 00 01 xx,
// and a size of 1 as another, 00 00 00 01.
struct FirstAtom
{
    std::string_view name;
    FileKind kind;
};

constexpr FirstAtom kFirstAtoms[] = {
    {"ftyp"sv, FileKind::IsoMedia},
    {"moov"sv, FileKind::IsoMedia},
    {"mdat"sv, FileKind::IsoMedia},
    {"free"sv, FileKind::IsoMedia},
    {"skip"sv, FileKind::IsoMedia},
    {"wide"sv, FileKind::IsoMedia},
    {"pnot"sv, FileKind::IsoMedia},
    {"uuid"sv, FileKind::IsoMedia},
    // Of no kind: "junk", before ftyp or in its place. The system's splitter does not read such a file either, and does
    // not come through trying.
    {"junk"sv, FileKind::Unknown},
};

std::optional<FileKind> KindOfFirstAtom(ByteReader head)
{
    head.Skip(4);
    for (const FirstAtom& atom : kFirstAtoms)
    {
        if (ByteReader(head).Match(atom.name))
            return atom.kind;
    }
    return std::nullopt;
}

// DV is a stream of 80-byte DIF blocks; a frame opens with its header block (section type 0), and the two subcode
// blocks (section type 1) follow. The header block's fourth byte holds the 50 Hz flag above seven bits of ones.
bool IsDv(ByteReader head)
{
    if (!head.Match("\x1F\x07\x00"sv))
        return false;
    const uint8_t standard = head.U8();
    return head.Ok() && (standard & 0x7F) == 0x3F && head.Skip(80 - 4).Match("\x3F\x07\x00"sv);
}

// Some taggers put an ID3 tag before a FLAC stream. The tag's header ends in its length, in four bytes of seven bits,
// which leaves out the header and the footer that a flag announces. A tag that ends past the head hides the stream.
bool IsFlacBehindId3Tag(ByteReader head)
{
    constexpr uint8_t kHasFooter = 0x10;
    constexpr uint64_t kFooterSize = 10;

    if (!head.Match("ID3"))
        return false;
    const uint8_t flags = head.Skip(2).U8();
    uint64_t length = 0;
    for (const std::byte byte : head.Bytes(4))
        length = length << 7 | (static_cast<uint8_t>(byte) & 0x7F);
    return head.Skip(length + (flags & kHasFooter ? kFooterSize : 0)).Match("fLaC");
}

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
std::optional<TransportPackets> PacketsFromTheStart(ByteSpan head)
{
    for (const PacketLayout& layout : kPacketLayouts)
    {
        if (PacketsAt(head, layout, layout.syncOffset, 2))
            return TransportPackets{layout.size, layout.syncOffset, 0};
    }
    return std::nullopt;
}

// Three packets in a row after the end of a cut one, as in a capture that started within a packet.
std::optional<TransportPackets> PacketsAfterACutOne(ByteSpan head)
{
    for (const PacketLayout& layout : kPacketLayouts)
    {
        for (size_t offset = 0; offset < layout.size; ++offset)
        {
            if (!PacketsAt(head, layout, offset, 3))
                continue;
            // A sync byte nearer the head's start than its place in a packet is that of a cut packet.
            const size_t start =
                offset >= layout.syncOffset ? offset - layout.syncOffset : offset + layout.size - layout.syncOffset;
            return TransportPackets{layout.size, layout.syncOffset, start};
        }
    }
    return std::nullopt;
}

// How many zero bytes the head begins with.
size_t LeadingZeros(ByteSpan head)
{
    return static_cast<size_t>(std::ranges::find_if(head, [](std::byte b) { return b != std::byte{0}; }) -
                               head.begin());
}

// A program stream's pack start code 00 00 01 BA, or a video sequence header 00 00 01 B3, after any number of zero
// bytes: some writers pad the start of a stream.
bool IsMpegStreamAfterZeros(ByteSpan head)
{
    const size_t zeros = LeadingZeros(head);
    ByteReader rest(head.subspan(zeros));
    return zeros >= 2 && (rest.Match("\x01\xBA") || rest.Match("\x01\xB3"));
}

// The header of an MPEG audio frame (ISO/IEC 11172-3, 13818-3 and the 2.5 extension) or of an ADTS frame (ISO/IEC
// 13818-7), with what must stay the same from one frame to the next.
struct AudioFrame
{
    uint32_t kept; // Sync, version, layer and sampling rate.
    size_t length; // Of the whole frame, header included.
};

// Bit rates in kbit/s by bit-rate index, for MPEG-1 layers I, II, III and for MPEG-2 and 2.5 layers I and II/III.
constexpr uint16_t kBitRates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr uint32_t kMpeg1SampleRates[3] = {44100, 48000, 32000};

std::optional<AudioFrame> MpegAudioFrameAt(ByteSpan head, size_t offset)
{
    ByteReader reader(head.subspan(std::min(offset, head.size())));
    const uint32_t header = reader.U32BE();
    if (!reader.Ok() || (header & 0xFFE00000) != 0xFFE00000)
        return std::nullopt;

    const uint32_t version = header >> 19 & 3; // 0: 2.5, 1: reserved, 2: MPEG-2, 3: MPEG-1.
    const uint32_t layer = header >> 17 & 3;   // 0: none, 1: III, 2: II, 3: I.
    const uint32_t rateIndex = header >> 10 & 3;
    if (layer == 0)
    {
        // ADTS: 12 bits of sync, the layer 0, and a sampling frequency index of the table's 13.
        const uint32_t frequencyIndex = header >> 10 & 0xF;
        const uint32_t rest = reader.U16BE();
        const size_t length = (header & 3) << 11 | rest >> 5;
        const size_t headerLength = (header & 0x10000) ? 7 : 9;
        if (!reader.Ok() || (header & 0xFFF00000) != 0xFFF00000 || frequencyIndex >= 13 || length < headerLength)
            return std::nullopt;
        return AudioFrame{header & 0xFFFEFC00, length};
    }
    const uint32_t bitRateIndex = header >> 12 & 0xF;
    if (version == 1 || rateIndex == 3 || bitRateIndex == 0 || bitRateIndex == 15)
        return std::nullopt;

    const bool mpeg1 = version == 3;
    const uint32_t table = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const uint32_t bitRate = kBitRates[table][bitRateIndex] * 1000u;
    const uint32_t sampleRate = kMpeg1SampleRates[rateIndex] >> (mpeg1 ? 0 : version == 2 ? 1 : 2);
    const uint32_t padding = header >> 9 & 1;
    size_t length = 0;
    if (layer == 3)
        length = (12 * bitRate / sampleRate + padding) * 4;
    else
        length = (layer == 1 && !mpeg1 ? 72 : 144) * bitRate / sampleRate + padding;
    return AudioFrame{header & 0xFFFE0C00, length};
}

// An MPEG audio or ADTS frame at the first byte that is not zero, and the next one where it ends. Told before a
// transport stream cut within a packet: constant-rate frames of 192 bytes may place a byte 0x47 at the same offset in
// each.
bool StartsWithMpegAudioFrames(ByteSpan head)
{
    const size_t firstByte = LeadingZeros(head);
    const auto frame = MpegAudioFrameAt(head, firstByte);
    if (!frame)
        return false;
    const auto next = MpegAudioFrameAt(head, firstByte + frame->length);
    return next && next->kept == frame->kept;
}

// ADTS frames count only within the first kilobyte, where the longer head is for MPEG audio's longest frames: quiet 16-bit
// sound is full of ADTS sync words, with lengths of about 2 KB, and a head of several kilobytes holds two of them in a
// row by chance. Such sound makes no header of MPEG audio's layers, whose bit rate index would be 0 or 15.
constexpr size_t kAdtsHeadSize = 1024;

bool IsAdts(const AudioFrame& frame)
{
    return (frame.kept >> 17 & 3) == 0;
}

// MPEG audio or ADTS frames, searched for within the head past zero bytes, other bytes or a tag before them. A frame
// counts where the next one follows it, of the same stream; where the next would start past the head, a frame counts
// only with nothing but zero bytes before it, since one header alone is easily met in bytes of any kind. Nor does a
// header count right after a byte 0xFF: in a run of them, as DV and padding have, every byte starts a sync.
bool HasMpegAudioFrames(ByteSpan head)
{
    const size_t firstByte = LeadingZeros(head);
    for (size_t offset = firstByte; offset + 4 <= head.size(); ++offset)
    {
        if (offset > firstByte && head[offset - 1] == std::byte{0xFF})
            continue;
        const auto frame = MpegAudioFrameAt(head, offset);
        if (!frame)
            continue;
        const size_t next = offset + frame->length;
        const size_t end = IsAdts(*frame) ? std::min(head.size(), kAdtsHeadSize) : head.size();
        if (next + 4 > end)
        {
            if (offset == firstByte)
                return true;
            continue;
        }
        if (const auto following = MpegAudioFrameAt(head, next); following && following->kept == frame->kept)
            return true;
    }
    return false;
}
} // namespace

std::optional<TransportPackets> FindTransportPackets(ByteSpan head)
{
    if (auto packets = PacketsFromTheStart(head))
        return packets;
    return PacketsAfterACutOne(head);
}

FileKind KindOfFile(ByteSpan head)
{
    if (const FileKind form = KindOfForm(ByteReader(head)); form != FileKind::Unknown)
        return form;
    if (const auto atom = KindOfFirstAtom(ByteReader(head)))
        return *atom;
    if (PacketsFromTheStart(head))
        return FileKind::MpegPackets;
    if (BeginsH264Stream(head))
        return FileKind::H264;
    if (IsMpegStreamAfterZeros(head))
        return FileKind::MpegStream;
    if (IsDv(ByteReader(head)))
        return FileKind::Dv;
    if (IsFlacBehindId3Tag(ByteReader(head)))
        return FileKind::Flac;
    for (const Signature& signature : kSignatures)
    {
        ByteReader reader(head);
        if (reader.Skip(signature.offset).Match(signature.bytes))
            return signature.kind;
    }
    if (StartsWithMpegAudioFrames(head))
        return FileKind::MpegAudio;
    if (PacketsAfterACutOne(head))
        return FileKind::MpegPackets;
    return HasMpegAudioFrames(head) ? FileKind::MpegAudio : FileKind::Unknown;
}

const char* FileKindName(FileKind kind)
{
    constexpr const char* kNames[] = {
        "unknown",
        "Wave",
        "AVI",
        "AIFF",
        "Sun audio",
        "MIDI",
        "MPEG audio",
        "MPEG stream",
        "MPEG transport stream",
        "MP4 or QuickTime",
        "ASF",
        "Ogg",
        "FLAC",
        "Matroska",
        "Flash video",
        "AC-3",
        "DTS",
        "AMR",
        "WavPack",
        "DV",
        "H.264",
    };
    static_assert(std::size(kNames) == static_cast<size_t>(FileKind::H264) + 1);
    const auto index = static_cast<size_t>(kind);
    return index < std::size(kNames) ? kNames[index] : "unknown";
}
