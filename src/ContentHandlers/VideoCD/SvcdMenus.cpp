// The menus that the host can open on a Video CD: two of the links of the current selection list.
#include "ContentHandlers/VideoCD/QVPCSVCDContentHandler.h"

#include "ContentHandlers/VideoCD/SelectionList.h"
#include "Foundation/Collections/StringList.h"
#include "Public/Ids/Menus.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>

namespace
{
// Ties a menu id of the host to the flag that shows whether the current list has the link and to
// the command that follows it. Listing, checking and selecting all work from this one table.
struct MenuLink
{
    std::wstring_view id;
    VCD_LINK_FLAGS link;
    VCD_MENU_COMMAND eCommand;
};

constexpr MenuLink kMenus[] = {
    {QVPC::Menu::Default, VCD_LINK_DEFAULT, VCD_DEFAULT_MENU},
    {QVPC::Menu::Return, VCD_LINK_RETURN, VCD_RETURN_MENU},
};

// Gives null for an id that is not in the table, so callers must test the result. Otherwise it
// points into the constant table and stays valid.
const MenuLink* FindMenu(BSTR bstrMenu)
{
    const auto pMenu = std::ranges::find(kMenus, BstrView(bstrMenu), &MenuLink::id);
    return pMenu != std::end(kMenus) ? pMenu : nullptr;
}
} // namespace

STDMETHODIMP CQVPCSVCDContentHandler::GetAvailableMenus(IQVCFConstStringList** ppMenus)
try
{
    QV_RETURN_IF_NULL_OUT(ppMenus);
    *ppMenus = nullptr;

    const std::scoped_lock lock(m_setupLock);
    SelectionList list;
    QV_PASS_FAILURE(ReadSelectionList(m_lookup, list));

    std::vector<std::wstring> ids;
    for (const MenuLink& menu : kMenus)
    {
        // With only VCD_LINK_RETURN set, the host gets the Return id alone.
        if (list.Has(menu.link))
            ids.emplace_back(menu.id);
    }
    return CreateConstStringList(ids, ppMenus);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCSVCDContentHandler::CanSelectMenu(BSTR bstrMenu, VARIANT_BOOL* pbCanSelect)
{
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    *pbCanSelect = VARIANT_FALSE;

    const std::scoped_lock lock(m_setupLock);
    SelectionList list;
    QV_PASS_FAILURE(ReadSelectionList(m_lookup, list));
    // An unknown id is answered with false and S_OK; only a failure to read the list is an error.
    const MenuLink* const pMenu = FindMenu(bstrMenu);
    *pbCanSelect = ToVariantBool(pMenu && list.Has(pMenu->link));
    return S_OK;
}

STDMETHODIMP CQVPCSVCDContentHandler::SelectMenu(BSTR bstrMenu)
{
    const std::scoped_lock lock(m_setupLock);
    CComPtr<IVcd20Control> pVcdControl;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcdControl));
    const MenuLink* const pMenu = FindMenu(bstrMenu);
    // The link flags are not asked here, so the navigator decides whether the menu can be shown.
    // An unknown id sends no command.
    return pMenu ? QV_LOG_IF_FAILED(pVcdControl->ShowMenu(pMenu->eCommand, 0)) : S_OK;
}

STDMETHODIMP CQVPCSVCDContentHandler::IsMenuActive(VARIANT_BOOL* pbActive)
{
    // Without a navigator this is false with S_OK, since IsInMenu swallows the failed lookup.
    QV_RETURN_IF_NULL_OUT(pbActive);
    *pbActive = ToVariantBool(IsInMenu(m_lookup));
    return S_OK;
}
