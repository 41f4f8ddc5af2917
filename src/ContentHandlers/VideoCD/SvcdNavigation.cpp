// The buttons of a Video CD's menus. They can be pointed at and pressed by number, but the navigator neither moves a
// highlight from one to the next nor tells where it is. Nothing here takes a lock of the handler.
#include "ContentHandlers/VideoCD/QVPCSVCDContentHandler.h"

#include "ContentHandlers/VideoCD/SelectionList.h"
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/Log.h"

#include <windowsx.h>

STDMETHODIMP CQVPCSVCDContentHandler::NavigationCanSelectAtPosition(VARIANT_BOOL* pbCanSelect)
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    *pbCanSelect = VARIANT_FALSE;

    CComPtr<IVcd20Info> pVcdInfo;
    // A missing navigator is an error here, not a plain no.
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcdInfo));
    BOOL bIsHighlightSupported = FALSE;
    // The navigator is asked only while a menu is running. Otherwise the variable keeps its FALSE
    // and the host gets no with S_OK.
    if (IsStateRunning() && IsInMenu(m_lookup))
        QV_RETURN_IF_FAILED(pVcdInfo->IsHighlightSupported(&bIsHighlightSupported));
    *pbCanSelect = ToVariantBool(bIsHighlightSupported);
    return S_OK;
}

// Fixed at no, in step with NavigationSelectRelativeButton, which is not implemented.
STDMETHODIMP CQVPCSVCDContentHandler::NavigationCanSelectRelative(VARIANT_BOOL* pbCanSelect)
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    *pbCanSelect = VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CQVPCSVCDContentHandler::NavigationCanSelectByNumber(VARIANT_BOOL* pbCanSelect)
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    *pbCanSelect = VARIANT_FALSE;

    // This test must come before IsInMenu, which would turn a missing navigator into false, so
    // that the host would get S_OK in place of the error.
    QV_RETURN_IF_FAILED(m_filters.TestFilterInterface(IID_IVcd20Info));
    SelectionList list;
    // In a track or while not running, the list keeps its zero flags, so Has gives false below.
    if (IsStateRunning() && IsInMenu(m_lookup))
        QV_PASS_FAILURE(ReadSelectionList(m_lookup, list));
    *pbCanSelect = ToVariantBool(list.Has(VCD_LINK_NUMBERED));
    return S_OK;
}

STDMETHODIMP CQVPCSVCDContentHandler::NavigationSelectAtPosition(LONG x, LONG y, VARIANT_BOOL* pbSelectionChanged)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"NavigationSelectAtPosition (%d, %d)", x, y);
    QV_RETURN_IF_NULL_OUT(pbSelectionChanged);
    QV_LOG_OUT_PARAMETER(pbSelectionChanged);
    *pbSelectionChanged = VARIANT_FALSE;

    CComPtr<IVcd20Control> pVcdControl;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcdControl));
    const POINT pt = {x, y};
    const HRESULT hr = QV_LOG_IF_FAILED(pVcdControl->SelectAtPosition(pt));
    *pbSelectionChanged = ToVariantBool(SUCCEEDED(hr));
    return hr;
}

// Presets the output before it fails, so that a host which ignores E_NOTIMPL still reads false.
STDMETHODIMP CQVPCSVCDContentHandler::NavigationSelectRelativeButton(QVPC_NAVIGATION_DIRECTION eDirection,
                                                                     VARIANT_BOOL* pbSelectionChanged)
{
    QV_PROFILE_METHOD();
    QV_LOG_WARNING(L"Not supported: NavigationSelectRelativeButton (%s)",
                   NavigationDirectionToString(eDirection));
    QV_RETURN_IF_NULL_OUT(pbSelectionChanged);
    QV_LOG_OUT_PARAMETER(pbSelectionChanged);
    *pbSelectionChanged = VARIANT_FALSE;
    return E_NOTIMPL;
}

STDMETHODIMP CQVPCSVCDContentHandler::NavigationGetButtonsCount(LONG* plCount)
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL_OUT(plCount);
    QV_LOG_OUT_PARAMETER(plCount);
    *plCount = 0;

    SelectionList list;
    // The running state is not asked, unlike in NavigationCanSelectByNumber, so a paused menu
    // still gives its count. In a track the list stays empty and the count is 0.
    if (IsInMenu(m_lookup))
        QV_PASS_FAILURE(ReadSelectionList(m_lookup, list));
    // A list of 5 selections counts as 5 buttons only if it can be used by number; without
    // VCD_LINK_NUMBERED the answer is 0.
    if (list.Has(VCD_LINK_NUMBERED))
        *plCount = list.nSelections;
    return S_OK;
}

// Sends nothing to the navigator and reports no change. NavigationActivateByNumber is the call
// that acts on a number.
STDMETHODIMP CQVPCSVCDContentHandler::NavigationSelectButtonByNumber(LONG lButton, VARIANT_BOOL* pbSelectionChanged)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"NavigationSelectButtonByNumber (%d)", lButton);
    QV_RETURN_IF_NULL_OUT(pbSelectionChanged);
    QV_LOG_OUT_PARAMETER(pbSelectionChanged);
    *pbSelectionChanged = VARIANT_FALSE;
    return S_OK;
}

// Needs no earlier NavigationSelectAtPosition, as the point itself goes to the navigator.
STDMETHODIMP CQVPCSVCDContentHandler::NavigationActivateAtPosition(LONG x, LONG y)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"NavigationActivateAtPosition (%d, %d)", x, y);

    CComPtr<IVcd20Control> pVcdControl;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcdControl));
    const POINT pt = {x, y};
    return QV_LOG_IF_FAILED(pVcdControl->ActivateAtPosition(pt));
}

STDMETHODIMP CQVPCSVCDContentHandler::NavigationActivateByNumber(LONG lButton)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"NavigationActivateByNumber (%d)", lButton);

    CComPtr<IVcd20Control> pVcdControl;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcdControl));
    // The button number travels as the second argument of ShowMenu, which SelectMenu leaves at 0.
    // It is not checked against the selection list, so the navigator's result is the answer.
    return QV_LOG_IF_FAILED(pVcdControl->ShowMenu(VCD_SELECT_MENU, lButton));
}

STDMETHODIMP CQVPCSVCDContentHandler::NavigationActivateSelectedButton()
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"NavigationActivateSelectedButton");
    return E_NOTIMPL;
}

// The output is set to -1 before the method fails, so it cannot be taken for the number of a
// button.
STDMETHODIMP CQVPCSVCDContentHandler::NavigationGetCurrentSelection(LONG* plButton)
{
    QV_PROFILE_METHOD();
    QV_RETURN_IF_NULL_OUT(plButton);
    QV_LOG_OUT_PARAMETER(plButton);
    *plButton = -1;
    return E_NOTIMPL;
}

STDMETHODIMP CQVPCSVCDContentHandler::NavigationGetButtonArea(LONG lButton, LONG* plX, LONG* plY, LONG* plWidth,
                                                              LONG* plHeight)
{
    QV_PROFILE_METHOD();
    QV_LOG_INFO(L"NavigationGetButtonArea ( %d )", lButton);
    QV_LOG_OUT_PARAMETER(plX);
    QV_LOG_OUT_PARAMETER(plY);
    QV_LOG_OUT_PARAMETER(plWidth);
    QV_LOG_OUT_PARAMETER(plHeight);

    // All four are preset before the first null check, so one null pointer does not leave the
    // others unset. With a null plY, for instance, plX is still preset when the method returns.
    for (LONG* plValue : {plX, plY, plWidth, plHeight})
        PresetOut(plValue);
    QV_RETURN_IF_NULL_OUT(plX);
    QV_RETURN_IF_NULL_OUT(plY);
    QV_RETURN_IF_NULL_OUT(plWidth);
    QV_RETURN_IF_NULL_OUT(plHeight);
    return E_NOTIMPL;
}

// The message also goes on to the host's window.
LRESULT CQVPCSVCDContentHandler::HandleWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    CComPtr<IVcd20Control> pVcdControl;
    // The message is tested before the lookup, so other window messages cost no search for the
    // filter. With a 3D target the mouse is not passed to the navigator here.
    if (!m_bIsMediaTarget3D && (uMessage == WM_MOUSEMOVE || uMessage == WM_LBUTTONUP) &&
        SUCCEEDED(FindFilterInterface(&pVcdControl)))
    {
        // These macros keep the sign, which matters when the mouse is left of or above the window:
        // an x of -1 stays -1, where LOWORD would give 65535.
        const POINT pt = {GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
        // Moving selects and releasing the left button activates. Both results are dropped, so a
        // failure does not keep the message from the base class.
        if (uMessage == WM_MOUSEMOVE)
            pVcdControl->SelectAtPosition(pt);
        else
            pVcdControl->ActivateAtPosition(pt);
    }
    return CNavigatorContentHandler::HandleWindowMessage(uMessage, wParam, lParam);
}
