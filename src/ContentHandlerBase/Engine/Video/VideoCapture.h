// Copies the current picture out of the renderer.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"

// The image is an array of bytes that starts with a packed device-independent bitmap. The child window is null when
// there is none.
HRESULT CaptureCurrentImage(CFilterInterfaceCache& cache, HWND hwndChild, SAFEARRAY** ppImage);
