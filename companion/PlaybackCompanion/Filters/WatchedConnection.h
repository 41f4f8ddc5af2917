// Connects a splitter that is not ours, and does not wait for ever for it. A splitter reads the start of every track
// while it connects, and Wine's never returns from a file that ends before one of them begins.
#pragma once

#include "Platform/Filters/MediaType.h"

// IPin::ReceiveConnection for a splitter that is in no graph. VFW_E_TIMEOUT when it has long stopped reading from our
// file source: the source's stream is then closed, and the splitter, which is left to itself, must not be called again.
HRESULT ReceiveWatchedConnection(IPin* pSplitterInput, IPin* pSource, const CMediaType& type);
