// The rendering modes that a handler offers, and the host's choice among them. The caller holds the setup lock.
#pragma once

#include "ContentHandlerBase/Engine/Video/Position/DisplaySettings.h"
#include "ContentHandlerBase/Engine/Video/VideoHost.h"

#include <vector>

std::vector<const wchar_t*> OfferedRenderingModes(bool bSurfaceOutput, EVideoRenderer eRenderer, bool bResizeEffect);

class CRenderingModes
{
public:
    CRenderingModes(const VideoHost& host, DisplaySettings& displaySettings);

    HRESULT GetRenderingModeCount(long* plCount);
    HRESULT GetRenderingMode(long lIndex, BSTR* pbstrMode);
    HRESULT GetCurrentRenderingMode(BSTR* pbstrMode, VARIANT* pvarParameter) const;
    // Stores any identifier, also when the resize effect then fails. The caller applies the position.
    HRESULT SetCurrentRenderingMode(BSTR bstrMode, const VARIANT& varParameter);

private:
    const std::vector<const wchar_t*>& Offered();

    const VideoHost& m_host;
    DisplaySettings& m_DisplaySettings;
    std::vector<const wchar_t*> m_vecRenderingModes; // Fixed at first use, so that the host's indices stay valid.
};
