/*
 * Lets the host select and activate the buttons of a DVD menu by position, number or direction,
 * and reports their count, selection and area. The host counts buttons from 0 and the navigator
 * from 1, so numbers are shifted on the way in and out. Selecting methods run their command
 * through MoveSelection, which compares the selection before and after it. Activating methods hand
 * the navigator's result straight back.
 */
#include "ContentHandlers/Dvd/Menus/DvdButtons.h"

#include "ContentHandlers/Dvd/Menus/PicturePosition.h"
#include "RuntimeLogger/Log.h"

// The navigator refuses these commands whenever no menu is shown, so their failures are passed on without a log line.

HRESULT CDvdButtons::CanSelect(VARIANT_BOOL* pbCanSelect) const
{
    // Tells only whether the engine is running; a true answer does not promise that a menu is
    // shown.
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    *pbCanSelect = ToVariantBool(m_host.engine.IsStateRunning());
    return S_OK;
}

HRESULT CDvdButtons::CheckButton(LONG lButton)
{
    QV_RETURN_IF_FALSE(lButton >= 0, E_INVALIDARG);
    LONG lCount = 0;
    // With 5 buttons, 0 to 4 pass. With none, every number is refused.
    QV_PASS_FAILURE(NavigationGetButtonsCount(&lCount));
    QV_RETURN_IF_FALSE(lButton < lCount, E_INVALIDARG);
    return S_OK;
}

template <class Command>
HRESULT CDvdButtons::MoveSelection(VARIANT_BOOL* pbSelectionChanged, Command command)
{
    // The output is written only once all three calls have succeeded, so callers preset it to
    // VARIANT_FALSE. Success with VARIANT_FALSE means that the command was accepted but the
    // selection stayed, as when the button was selected already.
    LONG lBefore = -1;
    QV_PASS_FAILURE(NavigationGetCurrentSelection(&lBefore));
    QV_PASS_FAILURE(command());
    LONG lAfter = -1;
    QV_PASS_FAILURE(NavigationGetCurrentSelection(&lAfter));
    *pbSelectionChanged = ToVariantBool(lAfter != lBefore);
    return S_OK;
}

// Where the engine places the picture, the navigator cannot map window coordinates itself.
HRESULT CDvdButtons::CommandAtPosition(POINT point, RelativeCommand relativeCommand, WindowCommand windowCommand) const
try
{
    CComPtr<IDvdNavigatorRelativeButtons> pButtons;
    if (SUCCEEDED(m_host.navigator.Find(&pButtons)))
    {
        // Without the interface, or without a video position for the point, the window command
        // below is used. Once the relative command has been sent, its result is final, even a
        // failure.
        if (const auto position = WindowPointToVideoPosition(point, m_host.engine.GetDisplaySettings()))
            return (pButtons.Get()->*relativeCommand)(position->x, position->y);
    }
    return m_host.navigator.Call(windowCommand, point);
}
QV_CATCH_RETURN()

STDMETHODIMP CDvdButtons::NavigationSelectAtPosition(LONG x, LONG y, VARIANT_BOOL* pbSelectionChanged)
{
    QV_RETURN_IF_NULL_OUT(pbSelectionChanged);
    *pbSelectionChanged = VARIANT_FALSE;
    return MoveSelection(pbSelectionChanged, [&] {
        return CommandAtPosition({x, y}, &IDvdNavigatorRelativeButtons::SelectAtRelativePosition,
                                 &IDvdControl2::SelectAtPosition);
    });
}

STDMETHODIMP CDvdButtons::NavigationSelectRelativeButton(QVPC_NAVIGATION_DIRECTION eDirection,
                                                         VARIANT_BOOL* pbSelectionChanged)
{
    // In the order of the directions.
    static constexpr std::array kButtons{DVD_Relative_Upper, DVD_Relative_Lower, DVD_Relative_Left, DVD_Relative_Right};

    QV_RETURN_IF_NULL_OUT(pbSelectionChanged);
    *pbSelectionChanged = VARIANT_FALSE;
    // A negative direction turns into a huge number, so the single comparison below covers both
    // ends of the array.
    const auto nDirection = static_cast<size_t>(eDirection);
    QV_RETURN_IF_FALSE(nDirection < kButtons.size(), E_INVALIDARG);
    // The lambda may capture by reference because MoveSelection runs it before returning.
    return MoveSelection(pbSelectionChanged, [&] {
        return m_host.navigator.Call(&IDvdControl2::SelectRelativeButton, kButtons[nDirection]);
    });
}

STDMETHODIMP CDvdButtons::NavigationSelectButtonByNumber(LONG lButton, VARIANT_BOOL* pbSelectionChanged)
{
    QV_RETURN_IF_NULL_OUT(pbSelectionChanged);
    *pbSelectionChanged = VARIANT_FALSE;
    QV_PASS_FAILURE(CheckButton(lButton));
    return MoveSelection(pbSelectionChanged,
                         [&] { return m_host.navigator.Call(&IDvdControl2::SelectButton, lButton + 1); });
}

STDMETHODIMP CDvdButtons::NavigationActivateAtPosition(LONG x, LONG y)
{
    return CommandAtPosition({x, y}, &IDvdNavigatorRelativeButtons::ActivateAtRelativePosition,
                             &IDvdControl2::ActivateAtPosition);
}

STDMETHODIMP CDvdButtons::NavigationActivateByNumber(LONG lButton)
{
    // The range check costs an extra query, but gives E_INVALIDARG for a bad number. Button 0 is
    // then sent as 1.
    QV_PASS_FAILURE(CheckButton(lButton));
    return m_host.navigator.Call(&IDvdControl2::SelectAndActivateButton, lButton + 1);
}

STDMETHODIMP CDvdButtons::NavigationActivateSelectedButton()
{
    return m_host.navigator.Call(&IDvdControl2::ActivateButton);
}

STDMETHODIMP CDvdButtons::NavigationGetButtonsCount(LONG* plCount)
{
    QV_RETURN_IF_NULL_OUT(plCount);
    *plCount = 0;

    // One navigator call returns both the count and the current button; here only the count is
    // used.
    ULONG ulAvailable = 0;
    ULONG ulCurrent = 0;
    QV_PASS_FAILURE(m_host.navigator.Call(&IDvdInfo2::GetCurrentButton, &ulAvailable, &ulCurrent));
    *plCount = ulAvailable;
    return S_OK;
}

STDMETHODIMP CDvdButtons::NavigationGetCurrentSelection(LONG* plButton)
{
    QV_RETURN_IF_NULL_OUT(plButton);
    *plButton = -1;

    ULONG ulAvailable = 0;
    ULONG ulCurrent = 0;
    // Button 3 is reported as 2. For 0 the unsigned subtraction wraps round and arrives in the
    // LONG as -1.
    QV_PASS_FAILURE(m_host.navigator.Call(&IDvdInfo2::GetCurrentButton, &ulAvailable, &ulCurrent));
    *plButton = ulCurrent - 1; // 0 is the navigator's "none".
    return S_OK;
}

STDMETHODIMP CDvdButtons::NavigationGetButtonArea(LONG lButton, LONG* plX, LONG* plY, LONG* plWidth, LONG* plHeight)
{
    // Presetting comes before the combined pointer check, so it has been done on that failure path
    // too.
    for (LONG* plValue : {plX, plY, plWidth, plHeight})
        PresetOut(plValue);
    QV_RETURN_IF_FALSE(plX && plY && plWidth && plHeight, E_POINTER);

    RECT rcButton{};
    // The number is not checked against the count here. Converting before adding keeps the largest
    // LONG from overflowing, and -1 becomes 0.
    QV_PASS_FAILURE(m_host.navigator.Call(&IDvdInfo2::GetButtonRect, static_cast<ULONG>(lButton) + 1, &rcButton));
    *plX = rcButton.left;
    *plY = rcButton.top;
    *plWidth = rcButton.right - rcButton.left;
    *plHeight = rcButton.bottom - rcButton.top;
    // The rectangle's edges have become a size: left 100 and right 180 give a width of 80.
    return S_OK;
}
