// The kind of a media file, told by its first bytes alone, for the choice of the system's splitters: such a splitter
// that is handed a file it cannot read fails to connect, and some of them do not come through their own failure whole.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

enum class FileKind
{
    Unknown,
    Wave,
    Avi,
    Aiff,  // AIFF and AIFF-C.
    SunAu, // Sun and NeXT audio (.au, .snd).
    Midi,
    MpegAudio,   // MPEG audio frames, with or without an ID3 tag first; AAC in ADTS or ADIF.
    MpegStream,  // An MPEG program stream, also after zero bytes, or video or audio elementary streams of start codes.
    MpegPackets, // A transport stream of 188-byte packets, 192-byte ones that carry a time first, or 204-byte ones that
                 // carry a check after.
    IsoMedia,    // MP4, QuickTime.
    Asf,
    Ogg,
    Flac,
    Matroska,
    Flash,
    Dolby, // AC-3 and E-AC-3 frames.
    Dts,
    Amr,
};

// How many first bytes KindOfFile looks at; a shorter head is read as far as it goes. Enough for three transport
// packets of the longest kind after a cut packet.
inline constexpr size_t kFileKindHeadSize = 1024;

FileKind KindOfFile(ByteSpan head);
