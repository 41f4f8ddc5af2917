// Tells a graph's disc navigator, if it has one, which picture format the viewer prefers.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Settings/SettingChoices.h"

void ApplyDisplayMode(CFilterInterfaceCache& filters, EDisplayMode eMode);
