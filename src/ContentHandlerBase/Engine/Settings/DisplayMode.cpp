/*
 * Sends the preferred picture format to the DVD navigator or, if the graph has none, to a filter
 * with IKyVideoModePreference.
 */
#include "ContentHandlerBase/Engine/Settings/DisplayMode.h"

#include "Outside/PictureControls.h"
#include "RuntimeLogger/Log.h"

namespace
{
// By EDisplayMode, whose numbers are those of DVD_PREFERRED_DISPLAY_MODE.
constexpr const wchar_t* kModeNames[] = {L"default", L"16x9", L"4x3 pan and scan", L"4x3 letterbox"};

// Tells whether a navigator was found, not whether it accepted the mode, so a refusal does not
// lead to the second interface.
template <class Navigator>
bool SelectAt(CFilterInterfaceCache& filters, ULONG ulMode)
{
    CComPtr<Navigator> pNavigator;
    if (FAILED(filters.FindFilterInterface(&pNavigator)))
        return false;

    QV_LOG_INFO(L"Switching video mode preference to %s", kModeNames[ulMode]);
    pNavigator->SelectVideoModePreference(ulMode);
    return true;
}
} // namespace

void ApplyDisplayMode(CFilterInterfaceCache& filters, EDisplayMode eMode)
{
    const auto ulMode = static_cast<ULONG>(eMode);
    // The check keeps the index within kModeNames; a negative mode becomes a huge ULONG and is
    // dropped too.
    if (ulMode < std::size(kModeNames) && !SelectAt<IDvdControl2>(filters, ulMode))
        SelectAt<IKyVideoModePreference>(filters, ulMode);
}
