// How the surface presenters hand a frame to the host. The surface is lent for the call, which comes on a streaming
// thread with the presenter's lock held.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <functional>

using RenderingCallback = std::function<HRESULT(IDirect3DSurface9*)>;
