// Installs the GPU video effects that the settings and the flags ask for, and leaves their controls in the interface
// cache. An effect that is not on the system is left out; that is the normal case.
#pragma once

#include "ContentHandlerBase/Engine/Video/VideoHost.h"

// For the EVR: into the topology of the presenter wrapper.
void InstallGPUEffectsMFT(const VideoHost& host, long lDecodeVideoFlags, IMFTopology* pTopology);

// For the VMR-9: in front of its notification object. Returns the object to advise the allocator-presenter with.
CComPtr<IVMRSurfaceAllocatorNotify9> InstallGPUEffectsVMR9(const VideoHost& host, long lDecodeVideoFlags,
                                                           IVMRSurfaceAllocatorNotify9* pNotify);

// Returns the effect, inserted or not; null when it cannot be created.
CComPtr<IMFTransform> AppendGPUEffectMFT(IMFTopology* pTopology, REFCLSID clsid);

// Returns the effect's notification object, or the given one when the effect could not be linked to it.
CComPtr<IVMRSurfaceAllocatorNotify9> AppendGPUEffectVMR9(IVMRSurfaceAllocatorNotify9* pVMRAllocatorNotify,
                                                         REFCLSID clsid);
