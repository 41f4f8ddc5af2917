/*
 * Calculates strength, place and blending for one logo in one frame, without any state of its own.
 * LogoIntensity and PlaceLogo decide whether there is anything to draw, and BlendPlane then runs
 * once for each component. The sides in multiples of 4 from PlaceLogo let chroma be halved without
 * a remainder, which BlendPlane needs to step evenly through alpha.
 */
#include "DirectShowFilter/KyLogo/LogoDrawing.h"

#include "Public/LogoFilter.h"

#include <algorithm>

namespace
{

enum class Alignment
{
    Near,
    Centre,
    Far
};

int RoundDownTo4(int value)
{
    return value & ~3;
}

Alignment HorizontalAlignment(DWORD flags)
{
    const DWORD place = flags & ZoltLogoHorizontalMask;
    // Any value other than the two named ones counts as the far side.
    return place == ZoltLogoLeft ? Alignment::Near : place == ZoltLogoCenter ? Alignment::Centre : Alignment::Far;
}

Alignment VerticalAlignment(DWORD flags)
{
    const DWORD place = flags & ZoltLogoVerticalMask;
    return place == ZoltLogoTop ? Alignment::Near : place == ZoltLogoMiddle ? Alignment::Centre : Alignment::Far;
}

// A margin gives way to a logo that would otherwise leave the frame.
int Offset(Alignment alignment, int freeSpace, int margin)
{
    // Only the other two cases are rounded. With 583 free and a margin of 40, the far side gives
    // 543, rounded down to 540.
    if (alignment == Alignment::Near)
        return std::min(margin, freeSpace);
    return RoundDownTo4(alignment == Alignment::Centre ? freeSpace / 2 : std::max(freeSpace - margin, 0));
}

SIZE FitAspectRatio(SIZE area, SIZE logo)
{
    // The smaller scale wins: a logo of 200 by 100 in an area of 400 by 300 has scales 2 and 3 and
    // becomes 400 by 200.
    const float xScale = static_cast<float>(area.cx) / static_cast<float>(logo.cx);
    const float yScale = static_cast<float>(area.cy) / static_cast<float>(logo.cy);
    if (yScale <= xScale)
        return {static_cast<LONG>(static_cast<float>(logo.cx) * yScale), area.cy};
    return {area.cx, static_cast<LONG>(static_cast<float>(logo.cy) * xScale)};
}

} // namespace

int LogoIntensity(const LogoSettings& settings, REFERENCE_TIME position)
{
    if (position < settings.start || position > settings.stop)
        return 0;

    // The nearer end decides, so one formula serves both fades. With opacity 200 and a fade of 10,
    // a distance of 4 gives 80. The division is reached only with a distance below the fade, so
    // the fade is then above 0.
    const REFERENCE_TIME distance = std::min(position - settings.start, settings.stop - position);
    if (distance >= settings.fade)
        return settings.opacity;
    return static_cast<int>(settings.opacity * static_cast<double>(distance) / static_cast<double>(settings.fade));
}

std::optional<LogoPlace> PlaceLogo(const LogoSettings& settings, SIZE logo, SIZE frame, PixelLayout layout)
{
    // The margin is taken off both sides before the size applies: a frame width of 1000 with
    // margin 0.1 and size 0.5 gives (1000 - 200) * 0.5 = 400.
    const SIZE margin{static_cast<LONG>(frame.cx * settings.margin), static_cast<LONG>(frame.cy * settings.margin)};
    SIZE size = logo;
    if (!(settings.flags & ZoltLogoOwnSize))
        size = {static_cast<LONG>((frame.cx - 2 * margin.cx) * settings.size),
                static_cast<LONG>((frame.cy - 2 * margin.cy) * settings.size)};
    if (settings.flags & ZoltLogoKeepAspectRatio)
        size = FitAspectRatio(size, logo);
    // A logo in its own size can be larger than the frame.
    if (size.cx > frame.cx || size.cy > frame.cy)
        return std::nullopt;

    const int width = RoundDownTo4(size.cx);
    const int height = RoundDownTo4(size.cy);
    // A side below 4 has been rounded down to 0 by now.
    if (std::min(width, height) < 1 || std::max(width, height) > kLargestPlaneSide)
        return std::nullopt;

    int x = Offset(HorizontalAlignment(settings.flags), frame.cx - width, margin.cx);
    if (layout == PixelLayout::Yuy2)
        x -= x % 2; // Two pixels share their chroma.
    return LogoPlace{x, Offset(VerticalAlignment(settings.flags), frame.cy - height, margin.cy), width, height};
}

void BlendPlane(const PlaneView& picture, const PlaneView& logo, const PlaneView& alpha, Blend blend)
{
    // For chroma of half the width, alpha of 64 over a logo of 32 gives a step of 2. Neither side
    // of the logo may be 0.
    const int alphaXStep = alpha.width / logo.width;
    const int alphaYStep = alpha.height / logo.height;
    for (int y = 0; y < logo.height; ++y)
    {
        for (int x = 0; x < logo.width; ++x)
        {
            // At most 255 * 255 >> 8 = 254, so mixing always keeps a trace of the picture.
            const int weight = alpha.At(x * alphaXStep, y * alphaYStep) * blend.intensity >> 8;
            const int sample = logo.At(x, y);
            BYTE& target = picture.At(x, y);
            // With weight 128, target 100 and sample 200, mixing gives 150 and adding 200. With a
            // neutral value of 128, adding gives 100 + 36 = 136. Adding can leave the range of a
            // byte, hence the clamp.
            const int result = blend.mix ? ((256 - weight) * target + sample * weight) >> 8
                                         : target + ((sample - blend.neutral) * weight >> 8);
            target = static_cast<BYTE>(std::clamp(result, 0, 255));
        }
    }
}
