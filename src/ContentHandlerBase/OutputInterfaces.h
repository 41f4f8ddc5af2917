// The interfaces of a handler with video that depend on where its picture goes: into a window, or to the host as
// Direct3D surfaces.
#pragma once

class CQVPCContentHandlerBase;

void RemoveWindowInterfaces(CQVPCContentHandlerBase& handler);
void ReplaceWindowBySurfaceInterfaces(CQVPCContentHandlerBase& handler);
