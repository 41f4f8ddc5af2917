// The content-handler factories that every playback object starts with.
#pragma once

#include "Public/ContentHandlerFactory.h"

// Stops at the first one that cannot be made or registered.
HRESULT RegisterBuiltInFactories(IQVPCContentHandlerFactoryRegistry& registry);
