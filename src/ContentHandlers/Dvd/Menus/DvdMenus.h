// Lists and opens the menus of a DVD.
#pragma once

#include "ContentHandlers/Dvd/DvdHost.h"
#include "Public/DiscMenus.h"

class CDvdMenus : public IQVPCRTMenuSelection2
{
public:
    STDMETHODIMP GetAvailableMenus(IQVCFConstStringList** ppMenus) override;
    STDMETHODIMP CanSelectMenu(BSTR bstrMenu, VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectMenu(BSTR bstrMenu) override;
    STDMETHODIMP CanResume(VARIANT_BOOL* pbCanResume) override;
    STDMETHODIMP Resume() override;
    STDMETHODIMP IsMenuActive(VARIANT_BOOL* pbActive) override;
    STDMETHODIMP IsExtendedMenuSupported(VARIANT_BOOL* pbSupported) override;

protected:
    explicit CDvdMenus(const DvdHost& host) : m_host(host) {}

private:
    bool IsMenuAvailable(ULONG ulMenuBit) const;

    const DvdHost m_host;
};
