// Highlights and presses the buttons of a DVD menu. The host counts them from 0, the navigator from 1.
#pragma once

#include "ContentHandlers/Dvd/DvdHost.h"
#include "Public/DiscMenus.h"

class CDvdButtons : public IQVPCRTNavigation
{
public:
    STDMETHODIMP NavigationCanSelectAtPosition(VARIANT_BOOL* pbCanSelect) override { return CanSelect(pbCanSelect); }
    STDMETHODIMP NavigationCanSelectRelative(VARIANT_BOOL* pbCanSelect) override { return CanSelect(pbCanSelect); }
    STDMETHODIMP NavigationCanSelectByNumber(VARIANT_BOOL* pbCanSelect) override { return CanSelect(pbCanSelect); }
    STDMETHODIMP NavigationSelectAtPosition(LONG x, LONG y, VARIANT_BOOL* pbSelectionChanged) override;
    STDMETHODIMP NavigationSelectRelativeButton(QVPC_NAVIGATION_DIRECTION eDirection,
                                                VARIANT_BOOL* pbSelectionChanged) override;
    STDMETHODIMP NavigationGetButtonsCount(LONG* plCount) override;
    STDMETHODIMP NavigationSelectButtonByNumber(LONG lButton, VARIANT_BOOL* pbSelectionChanged) override;
    STDMETHODIMP NavigationActivateAtPosition(LONG x, LONG y) override;
    STDMETHODIMP NavigationActivateByNumber(LONG lButton) override;
    STDMETHODIMP NavigationActivateSelectedButton() override;
    STDMETHODIMP NavigationGetCurrentSelection(LONG* plButton) override;
    STDMETHODIMP NavigationGetButtonArea(LONG lButton, LONG* plX, LONG* plY, LONG* plWidth, LONG* plHeight) override;

protected:
    explicit CDvdButtons(const DvdHost& host) : m_host(host) {}

private:
    using RelativeCommand = HRESULT (STDMETHODCALLTYPE IDvdNavigatorRelativeButtons::*)(float, float);
    using WindowCommand = HRESULT (STDMETHODCALLTYPE IDvdControl2::*)(POINT);

    HRESULT CanSelect(VARIANT_BOOL* pbCanSelect) const;
    HRESULT CheckButton(LONG lButton);
    template <class Command>
    HRESULT MoveSelection(VARIANT_BOOL* pbSelectionChanged, Command command);
    HRESULT CommandAtPosition(POINT point, RelativeCommand relativeCommand, WindowCommand windowCommand) const;

    const DvdHost m_host;
};
