// The kind of a media file, told by its first bytes alone, for the choice of the system's splitters: such a splitter
// that is handed a file it cannot read fails to connect, and some of them do not come through their own failure whole.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

#include <optional>

enum class FileKind
{
    Unknown,
    Wave,
    Avi,
    Aiff,  // AIFF and AIFF-C.
    SunAu, // Sun and NeXT audio (.au, .snd).
    Midi,
    MpegAudio,   // MPEG audio frames or AAC in ADTS, also after other bytes or a tag; an ID3 tag; AAC in ADIF.
    MpegStream,  // An MPEG program stream or video elementary stream, also after zero bytes, or other elementary
                 // streams of start codes than H.264's.
    MpegPackets, // A transport stream of 188-byte packets, 192-byte ones that carry a time first, or 204-byte ones that
                 // carry a check after.
    IsoMedia,    // MP4, QuickTime.
    Asf,
    Ogg,
    Flac, // Also behind an ID3 tag that ends within the head.
    Matroska,
    Flash,
    Dolby, // AC-3 and E-AC-3 frames.
    Dts,
    Amr,
    WavPack,
    Dv,   // Raw DV, a stream of DIF blocks.
    H264, // An H.264 elementary stream of start codes.
};

// How many first bytes KindOfFile looks at; a shorter head is read as far as it goes. Enough for two MPEG audio frames
// of the longest kind (MPEG-1 layer II at 384 kbit/s and 32 kHz, 1,728 bytes) after a cut one, and so for three
// transport packets of the longest kind after a cut packet.
inline constexpr size_t kFileKindHeadSize = 4096;

FileKind KindOfFile(ByteSpan head);

// Transport packets as KindOfFile finds them: their size, where the sync byte stands in each, and where the first whole
// one begins in the head.
struct TransportPackets
{
    size_t size;
    size_t syncOffset;
    size_t start;
};
std::optional<TransportPackets> FindTransportPackets(ByteSpan head);

// The kind's name, for the log.
const char* FileKindName(FileKind kind);
