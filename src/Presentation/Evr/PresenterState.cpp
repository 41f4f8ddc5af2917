/*
 * Turns state values and aspect ratio modes into log text, with one switch for each type. Each
 * known value gives a text that begins with its enumerator's name, so a log can be searched for
 * the identifiers used in the code. A value outside the known set still gives a text instead of an
 * error.
 */
#include "Presentation/Evr/PresenterState.h"

#include "Platform/Com/DirectShow.h"

std::wstring PresenterStateConverter::ToString(PresenterState eState)
{
    switch (eState)
    {
    case PresenterState_ShutDown:
        return L"PresenterState_ShutDown";
    case PresenterState_Started:
        return L"PresenterState_Started";
    case PresenterState_Pause:
        return L"PresenterState_Pause";
    case PresenterState_Stopped:
        return L"PresenterState_Stopped";
    }
    // Reached when no enumerator matches, such as a cast integer: 7 gives "<invalid presenter
    // state 7>".
    return FormatToWString(L"<invalid presenter state %d>", eState);
}

std::wstring PresenterStateConverter::ToString(FrameStepState eState)
{
    switch (eState)
    {
    case FrameStepState_Not_Stepping:
        return L"FrameStepState_Not_Stepping";
    case FrameStepState_Waiting:
        return L"FrameStepState_Waiting";
    case FrameStepState_Pending:
        return L"FrameStepState_Pending";
    case FrameStepState_Scheduled:
        return L"FrameStepState_Scheduled";
    case FrameStepState_Complete:
        return L"FrameStepState_Complete";
    }
    return L"<invalid frame step state>";
}

std::wstring EVRAspectRatioModeConverter::ToString(DWORD dwMode)
{
    switch (dwMode)
    {
    case MFVideoARMode_None:
        return L"MFVideoARMode_None";
    case MFVideoARMode_PreservePicture:
        return L"MFVideoARMode_PreservePicture";
    case MFVideoARMode_PreservePixel:
        return L"MFVideoARMode_PreservePixel (unsupported)";
    case MFVideoARMode_NonLinearStretch:
        return L"MFVideoARMode_NonLinearStretch (unsupported)";
    default:
        // Modes are matched whole, not bit by bit, so PreservePicture | PreservePixel (1 | 2)
        // lands here as 0x3.
        return FormatToWString(L"<invalid aspect ratio mode 0x%X>", dwMode);
    }
}
