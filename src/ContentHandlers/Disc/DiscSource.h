// What the disc handlers and their factories ask of a media source.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/MediaSource.h"

namespace DiscSource
{
// A QVPC_DISC_TYPE; QVPC_DISC_UNKNOWN with the failure when the source is no disc or cannot tell.
HRESULT GetDiscType(IQVPCMediaSource* pSource, LONG& lDiscType);

// True when the host wants the disc read through the disc-access library instead of a navigator.
bool WantsDirectAccess(IQVPCMediaSource* pSource);
} // namespace DiscSource
