// Quarter turns of the picture. The resize effect makes them and holds the angle.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"

HRESULT SetEffectRotation(CFilterInterfaceCache& cache, long eRotation);
HRESULT GetEffectRotation(CFilterInterfaceCache& cache, long* peRotation);
