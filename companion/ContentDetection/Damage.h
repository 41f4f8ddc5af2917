// Where the structure of a file breaks off: the bytes where a header should be are no header of the file, or a header
// claims more than there is. System splitters that walk such a file from one header to the next may wait for ever
// where it breaks, but read the part before it to its end. Only headers are read, through a window, so that the walk
// costs little on large files.
#pragma once

#include "ContentDetection/Region.h"

#include <optional>
#include <vector>

namespace ContentDetection
{

// Nothing where the file is whole, or no file of the kind. A damaged payload is not seen.
// Over FLV tags and the sizes that follow them.
std::optional<uint64_t> FlvDamageStart(ByteSource& file);
// Over the top-level elements of the first segment, and the children of its clusters.
std::optional<uint64_t> MatroskaDamageStart(ByteSource& file);

// A big-endian 32-bit field of a header, at its offset in the file, and the value it is read with.
struct HeaderField
{
    uint64_t offset;
    uint32_t value;
};

// The whole frames of a cut AIFF file: its first `size` bytes, read with headers that claim those frames alone. Readers
// of AIFF wait for ever for the sound that the header promises past the end.
struct AiffCut
{
    uint64_t size;
    std::vector<HeaderField> fields;
};

// Nothing where the sound is whole, or for compressed sound, whose frames are not of one size.
std::optional<AiffCut> AiffCutOf(ByteSource& file);

} // namespace ContentDetection
