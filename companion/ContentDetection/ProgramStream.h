// The elementary streams of an MPEG program stream, for a splitter that reads each by itself.
#pragma once

#include "ContentDetection/ElementaryIndex.h"

namespace ContentDetection
{

// The audio and video streams that the file's first packets carry, with a walker of its packets; nothing when the
// file is no program stream. A private stream's payloads come without the substream's header: AC-3 and DTS frames, or
// the samples of linear PCM, big-endian.
std::optional<MultiplexedStreams> FindProgramStreams(ByteSource& source);

} // namespace ContentDetection
