// The elementary streams of a transport stream's first programme, for a splitter that reads each by itself.
#pragma once

#include "ContentDetection/ElementaryIndex.h"

namespace ContentDetection
{

// The elementary streams of the file's first programme, with a walker of its packets; nothing when the file is no
// transport stream or describes no programme.
std::optional<MultiplexedStreams> FindTransportStreams(ByteSource& source);

} // namespace ContentDetection
