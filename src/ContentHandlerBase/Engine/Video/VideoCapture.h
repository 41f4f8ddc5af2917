// Copies the current picture out of the renderer.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"

// The image is an array of bytes that starts with a packed device-independent bitmap. The child window only decides
// about a log line.
HRESULT CaptureCurrentImage(CFilterInterfaceCache& cache, bool bHasChildWindow, SAFEARRAY** ppImage);
