// Copies the current picture out of the renderer.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"

// The image is an array of bytes that starts with a packed device-independent bitmap. The child window only decides
// about a log line. The area is where the picture is shown in the application window.
HRESULT CaptureCurrentImage(CFilterInterfaceCache& cache, bool bHasChildWindow, HWND hwndApplication,
                            const RECT& rcArea, SAFEARRAY** ppImage);
