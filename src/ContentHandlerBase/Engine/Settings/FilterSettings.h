// The settings that go to every filter that takes them: audio remixing, video post-processing and dynamic range
// control.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Settings/QVPCGraphSettings.h"

struct FilterSettingChanges
{
    bool Any() const { return bRemix || bPostProcessing || bDynamicRange; }

    bool bRemix;
    bool bPostProcessing;
    bool bDynamicRange;
};

// Clears the marks of the three groups, so that every filter is then shown the same changes.
FilterSettingChanges TakeFilterSettingChanges(CQVPCGraphSettings& settings);

// Fails only for a null filter; what the filter refuses is logged.
HRESULT ApplySettingsToFilter(IBaseFilter* pFilter, const CQVPCGraphSettings& settings, FilterSettingChanges changes);
