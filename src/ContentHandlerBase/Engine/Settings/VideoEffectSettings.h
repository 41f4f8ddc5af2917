// Passes the settings of the four GPU video effects to those of them that sit in front of the renderer.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Settings/QVPCGraphSettings.h"

#include <functional>

class CVideoEffectSettings
{
public:
    // What is needed of the engine's display, so that a change shows also on a paused picture. Called under the setup
    // lock: the repaint and the resize only order what reaches the renderer once that lock is let go.
    struct Display
    {
        std::function<void()> repaint;
        std::function<void()> resize;
        std::function<HRESULT(bool bKeepAspectRatio)> applyAspectRatioMode;
        bool bOriginalKeepAspectMode; // What the host asked for.
    };

    CVideoEffectSettings(CQVPCGraphSettings& settings, Display display);

    // Configures each effect whose settings have changed and whose control is in the cache, and clears the marks.
    void ApplyChanges(CFilterInterfaceCache& filters);

    // The first failure ends the calls to the effect; the display is refreshed all the same.
    HRESULT ConfigSmartResize(IUnknown* pEffect) const;
    HRESULT ConfigSmartColor(IUnknown* pEffect) const;
    HRESULT ConfigSmartSharpen(IUnknown* pEffect) const;
    HRESULT ConfigSmartSubtitle(IUnknown* pEffect) const;

private:
    void LogSmartResize() const;

    CQVPCGraphSettings& m_settings;
    const Display m_display;
};
