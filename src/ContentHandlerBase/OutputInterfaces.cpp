/*
 * Changes which interfaces a handler offers during setup and at runtime to suit its output:
 * without a window the window interfaces go, and with surfaces the rendering ones take their
 * place.
 */
#include "ContentHandlerBase/OutputInterfaces.h"

#include "ContentHandlerBase/QVPCContentHandlerBase.h"
#include "Public/SurfaceRendering.h"
#include "Public/VideoWindow.h"

void RemoveWindowInterfaces(CQVPCContentHandlerBase& handler)
{
    handler.RemoveSetupInterface(IID_IQVPCSetupVideoWindow);
    handler.RemoveRuntimeControlInterface(IID_IQVPCRTVideoWindow);
    handler.RemoveRuntimeControlInterface(IID_IQVPCRTVideoWindow2);
}

void ReplaceWindowBySurfaceInterfaces(CQVPCContentHandlerBase& handler)
{
    // Removal also drops a creator for the same identifier, so the window interfaces cannot come
    // back that way.
    RemoveWindowInterfaces(handler);
    handler.AddSetupInterface(IID_IQVPCSetup3DRendering);
    handler.AddSetupInterface(IID_IQVPCSetupD3D9SurfaceRenderingCallback);
    handler.AddRuntimeControlInterface(IID_IQVPCRT3DRenderingReferenceWindow);
    handler.AddRuntimeControlInterface(IID_IQVPCRTD3D9SurfaceRendering);
}
