// Sets the deinterlacing mode of a graph: at the first filter ahead of the renderer that can deinterlace and, unless
// that refuses, at the renderer.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Settings/SettingChoices.h"

void ApplyDeinterlacing(CFilterInterfaceCache& filters, EDeinterlacingMode eMode);
