// The kind of a media file, told by its first bytes alone, for the choice of the system's splitters: such a splitter
// that is handed a file it cannot read fails to connect, and some of them do not come through their own failure whole.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

enum class FileKind
{
    Unknown,
    Wave,
    Avi,
    Aiff,
    Midi,
    MpegAudio,   // MPEG audio frames, with or without an ID3 tag first; AAC in ADTS or ADIF.
    MpegStream,  // An MPEG program stream, or video or audio elementary streams of start codes.
    MpegPackets, // A transport stream, of 188-byte packets or of 192-byte ones that carry a time first.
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

// How many first bytes KindOfFile looks at; a shorter head is read as far as it goes.
inline constexpr size_t kFileKindHeadSize = 200;

FileKind KindOfFile(ByteSpan head);
