// Connects a splitter that is not ours, and does not wait for ever for it. A splitter reads the start of every track
// while it connects, and Wine's never returns from a file that ends before one of them begins.
#pragma once

#include "Platform/Filters/MediaType.h"

#include <chrono>

// How long a splitter may go without reading from our file source before it is given up on. The source waits longer
// for any pin that it connects to than the system splitter waits for the one that it hides, so that where the one
// connection holds the other, the inner one gives up first and its outer one hears why.
inline constexpr std::chrono::seconds kHiddenSplitterPatience{10};
inline constexpr std::chrono::seconds kSourcePatience{20};

// IPin::ReceiveConnection on the splitter's input. VFW_E_TIMEOUT when it has long stopped reading from our file source,
// or one of its reads has long been under way: the source's stream is then closed, no other splitter gets it, and the
// splitter, which is left to itself, must not be called again. Where the splitter is in a graph, the graph would call it as it removes it, and wait as long.
HRESULT ReceiveWatchedConnection(IPin* pSplitterInput, IPin* pSource, const CMediaType& type,
                                 std::chrono::seconds patience);
