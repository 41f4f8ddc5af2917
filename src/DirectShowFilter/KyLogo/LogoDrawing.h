// When, where and how strongly a logo is drawn.
#pragma once

#include "DirectShowFilter/KyLogo/VideoFrame.h"

struct LogoSettings
{
    REFERENCE_TIME start;
    REFERENCE_TIME stop;
    REFERENCE_TIME fade;
    DWORD flags; // ZoltLogoFlags
    BYTE opacity;
    double size;
    double margin;
};

struct LogoPlace
{
    int x;
    int y;
    int width;
    int height;

    bool operator==(const LogoPlace&) const = default;
};

// From 0 to the opacity, at a position in the stream.
int LogoIntensity(const LogoSettings& settings, REFERENCE_TIME position);

// A place inside the frame whose sides are multiples of 4; nothing when the logo does not fit or would vanish.
std::optional<LogoPlace> PlaceLogo(const LogoSettings& settings, SIZE logo, SIZE frame, PixelLayout layout);

struct Blend
{
    int intensity;
    bool mix;    // Mixes the logo over the picture, or else adds it.
    int neutral; // The logo value that adds nothing.
};

// The picture is at least as large as the logo, and the alpha plane a whole multiple of it.
void BlendPlane(const PlaneView& picture, const PlaneView& logo, const PlaneView& alpha, Blend blend);
