#include "Presentation/VideoGeometry.h"

#include "Platform/Com/DirectShow.h"

namespace
{
FrameGeometry WithSquarePixels(const FrameGeometry& frame)
{
    FrameGeometry square{frame.uiWidth, frame.uiHeight};
    if (frame.uiPixelAspectX > frame.uiPixelAspectY)
        square.uiWidth = ::MulDiv(frame.uiWidth, frame.uiPixelAspectX, frame.uiPixelAspectY);
    else
        square.uiHeight = ::MulDiv(frame.uiHeight, frame.uiPixelAspectY, frame.uiPixelAspectX);
    return square;
}
} // namespace

SIZE FitInto(SIZE area, UINT32 uiAspectX, UINT32 uiAspectY)
{
    const double aspect = static_cast<double>(uiAspectX) / uiAspectY;
    if (aspect > static_cast<double>(area.cx) / area.cy)
        return {area.cx, static_cast<LONG>(area.cx / aspect)};
    return {static_cast<LONG>(area.cy * aspect), area.cy};
}

RECT Letterbox(SIZE area, UINT32 uiAspectX, UINT32 uiAspectY)
{
    const SIZE fitted = uiAspectX != 0 && uiAspectY != 0 ? FitInto(area, uiAspectX, uiAspectY) : area;
    const LONG left = (area.cx - fitted.cx) / 2;
    const LONG top = (area.cy - fitted.cy) / 2;
    return {left, top, left + fitted.cx, top + fitted.cy};
}

FrameGeometry StretchOver(SIZE target, const FrameGeometry& native)
{
    return {static_cast<UINT32>(target.cx), static_cast<UINT32>(target.cy),
            static_cast<UINT32>(::MulDiv(target.cy, native.uiPixelAspectX, native.uiPixelAspectY)),
            static_cast<UINT32>(::MulDiv(target.cx, native.uiHeight, native.uiWidth))};
}

bool IsStretchingMode(DWORD dwAspectRatioMode)
{
    return dwAspectRatioMode == MFVideoARMode_None || dwAspectRatioMode == MFVideoARMode_NonLinearStretch;
}

std::optional<FrameGeometry> SurfaceGeometry(const FrameGeometry& native, DWORD dwAspectRatioMode, SIZE reference)
{
    if (IsStretchingMode(dwAspectRatioMode))
        return HasArea(reference) ? StretchOver(reference, native) : FrameGeometry{native.uiWidth, native.uiHeight};
    if (!(dwAspectRatioMode & MFVideoARMode_PreservePicture))
        return std::nullopt;

    const FrameGeometry square = WithSquarePixels(native);
    if (!HasArea(reference) || square.uiWidth == 0 || square.uiHeight == 0)
        return square;
    const SIZE fitted = FitInto(reference, square.uiWidth, square.uiHeight);
    return FrameGeometry{static_cast<UINT32>(fitted.cx), static_cast<UINT32>(fitted.cy)};
}
