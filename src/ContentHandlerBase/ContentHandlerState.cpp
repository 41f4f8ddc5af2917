/*
 * Turns a content handler's state into its name for the log, with a fixed text for values outside
 * the table.
 */
#include "ContentHandlerBase/ContentHandlerState.h"

std::wstring ContentHandlerStateConverter::ToString(QVPC_CONTENT_HANDLER_STATE eState)
{
    // Indexed by the enum's numeric value, so the order has to follow the enum from 0.
    static constexpr const wchar_t* kNames[] = {
        L"QVPC_CHS_Uninitialized", L"QVPC_CHS_Still",  L"QVPC_CHS_Stopped",         L"QVPC_CHS_Playing",
        L"QVPC_CHS_Recording",     L"QVPC_CHS_Paused", L"QVPC_CHS_ScanningForward", L"QVPC_CHS_ScanningBackward"};
    // A negative value becomes a huge index here and fails the bound check as well.
    const auto nIndex = static_cast<size_t>(eState);
    return nIndex < std::size(kNames) ? kNames[nIndex] : L"<invalid content handler state>";
}
