// The identifiers of IQVPCRTRenderingModeControl: how the picture is fitted into the destination rectangle.
#pragma once

namespace QVPC::RenderingMode
{
// The host's cropping area goes into the host's target area.
inline constexpr wchar_t Free[] = L"QVPC.RenderingMode.Free..{D43F5B11-8F6F-4bd5-B67F-947594732211}";
// As large as fits, in proportion. The mode of a new handler.
inline constexpr wchar_t Stretch[] = L"QVPC.RenderingMode.Stretch..{B571BEB6-EABD-49AD-B6FB-37236A312E1E}";
// Fills the rectangle, out of proportion if need be.
inline constexpr wchar_t StretchFreeAr[] = L"QVPC.RenderingMode.StretchFreeAr..{41BE1B72-984D-4082-96F8-B9E5FA0D336A}";
// Fills the rectangle in proportion; what overflows is cut off.
inline constexpr wchar_t StretchAuto[] = L"QVPC.RenderingMode.StretchAuto..{CAF8B9D2-CED1-4889-83E0-F5E9F608D171}";
// Fills the rectangle by the resize effect's non-linear stretch.
inline constexpr wchar_t StretchNonlinear[] =
    L"QVPC.RenderingMode.StretchNonlinear..{DC9A548B-DBF6-4303-9E63-722951A2DEE2}";
// Native size, centred; what overflows is cut off.
inline constexpr wchar_t SourceSize[] = L"QVPC.RenderingMode.SourceSize..{9687460E-5820-41DB-9251-28205B47D191}";
// Native size, centred; shrunk in proportion when too large.
inline constexpr wchar_t SourceSizeFlexible[] =
    L"QVPC.RenderingMode.SourceSizeFlexible..{484970C7-9736-49B6-95CC-AEEC093D9164}";
// Native size, centred; a side that is too long is squeezed on its own.
inline constexpr wchar_t SourceSizeFlexibleFreeAr[] =
    L"QVPC.RenderingMode.SourceSizeFlexibleFreeAr..{4BDD8DFD-EA33-4320-B3CA-A7045093F887}";
} // namespace QVPC::RenderingMode
