// Sets brightness, contrast, hue and saturation at the mixer of the Enhanced Video Renderer or of the VMR-9.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"

// Each from -1 to 1; 0 is the device's default.
struct ColorSettings
{
    double brightness;
    double contrast;
    double hue;
    double saturation;
};

// The parabola through (-1, minimum), (0, default) and (1, maximum), kept within the device's range.
double ColorSettingToDeviceValue(double dblSetting, double dblMinimum, double dblDefault, double dblMaximum);

void ApplyColorControls(CFilterInterfaceCache& filters, const ColorSettings& settings);
