// Lets the system's DirectSound renderer answer for the outside audio renderer. Without one the graph searches the
// registered devices, and that search fails now and then while another test process makes it too.
#pragma once

#include "Outside/AudioRenderer.h"
#include "Platform/Com/DirectShow.h"
#include "Support/ScopedClass.h"

namespace Support
{
class ScopedAudioRenderer : ScopedClass
{
public:
    ScopedAudioRenderer() : ScopedClass(CLSID_KyAudioRenderer, CreateSystemRenderer) {}

private:
    static CComPtr<IUnknown> CreateSystemRenderer()
    {
        CComPtr<IUnknown> pRenderer;
        pRenderer.CoCreateInstance(CLSID_DSoundRender);
        return pRenderer;
    }
};
} // namespace Support
