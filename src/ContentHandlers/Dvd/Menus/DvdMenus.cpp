#include "ContentHandlers/Dvd/Menus/DvdMenus.h"

#include "Foundation/Collections/StringList.h"
#include "Public/Ids/Menus.h"
#include "RuntimeLogger/Log.h"

namespace
{
struct Menu
{
    std::wstring_view id;
    VALID_UOP_FLAG eOperation;
    DVD_MENU_ID eNumber;
    ULONG ulAvailableBit;
};

constexpr Menu kMenus[] = {
    {QVPC::Menu::Title, UOP_FLAG_ShowMenu_Title, DVD_MENU_Title, 0x01},
    {QVPC::Menu::Root, UOP_FLAG_ShowMenu_Root, DVD_MENU_Root, 0x02},
    {QVPC::Menu::Subpicture, UOP_FLAG_ShowMenu_SubPic, DVD_MENU_Subpicture, 0x04},
    {QVPC::Menu::Audio, UOP_FLAG_ShowMenu_Audio, DVD_MENU_Audio, 0x08},
    {QVPC::Menu::Angle, UOP_FLAG_ShowMenu_Angle, DVD_MENU_Angle, 0x10},
    {QVPC::Menu::Chapter, UOP_FLAG_ShowMenu_Chapter, DVD_MENU_Chapter, 0x20},
};

const Menu* FindMenu(const wchar_t* pszId)
{
    const auto menu = std::ranges::find(kMenus, std::wstring_view(pszId ? pszId : L""), &Menu::id);
    return menu != std::end(kMenus) ? menu : nullptr;
}
} // namespace

// The system's navigator cannot tell, so it has no menus to list.
bool CDvdMenus::IsMenuAvailable(ULONG ulMenuBit) const
{
    ULONG ulMenus = 0;
    return SUCCEEDED(m_host.navigator.Call(&IDvdNavigatorInfo::GetInfo, DvdNavigatorQuery_AvailableMenus, &ulMenus)) &&
           (ulMenus & ulMenuBit);
}

STDMETHODIMP CDvdMenus::GetAvailableMenus(IQVCFConstStringList** ppMenus)
try
{
    QV_RETURN_IF_NULL_OUT(ppMenus);
    *ppMenus = nullptr;

    const std::scoped_lock lock(m_host.setupLock);
    std::vector<std::wstring> ids;
    for (const Menu& menu : kMenus)
    {
        if (IsMenuAvailable(menu.ulAvailableBit))
            ids.emplace_back(menu.id);
    }
    return CreateConstStringList(ids, ppMenus);
}
QV_CATCH_RETURN()

STDMETHODIMP CDvdMenus::CanSelectMenu(BSTR bstrMenu, VARIANT_BOOL* pbCanSelect)
{
    QV_RETURN_IF_NULL_OUT(pbCanSelect);
    const Menu* const pMenu = FindMenu(bstrMenu);
    *pbCanSelect = ToVariantBool(pMenu && m_host.status.Allows(pMenu->eOperation));
    return S_OK;
}

STDMETHODIMP CDvdMenus::SelectMenu(BSTR bstrMenu)
{
    QV_RETURN_IF_NULL(bstrMenu);
    {
        const std::scoped_lock lock(m_host.setupLock);
        CComPtr<IDvdControl2> pDvdControl2;
        QV_RETURN_IF_FAILED(m_host.navigator.Find(&pDvdControl2));
        const Menu* const pMenu = FindMenu(bstrMenu);
        if (!pMenu)
            return S_OK;
        QV_RETURN_IF_FAILED(pDvdControl2->ShowMenu(pMenu->eNumber, DVD_CMD_FLAG_Block, nullptr));
    }
    // A menu shows only while the graph runs. Play may wait for a stop to end, which needs the setup lock.
    return m_host.engine.Play();
}

STDMETHODIMP CDvdMenus::CanResume(VARIANT_BOOL* pbCanResume)
{
    QV_RETURN_IF_NULL_OUT(pbCanResume);
    *pbCanResume = ToVariantBool(m_host.status.Allows(UOP_FLAG_Resume));
    return S_OK;
}

STDMETHODIMP CDvdMenus::Resume()
{
    const std::scoped_lock lock(m_host.setupLock);
    return QV_LOG_IF_FAILED(m_host.navigator.Call(&IDvdControl2::Resume, DVD_CMD_FLAG_Flush, nullptr));
}

STDMETHODIMP CDvdMenus::IsMenuActive(VARIANT_BOOL* pbActive)
{
    QV_RETURN_IF_NULL_OUT(pbActive);
    *pbActive = ToVariantBool(m_host.engine.IsStateRunning() && m_host.status.IsInMenuDomain());
    return S_OK;
}

STDMETHODIMP CDvdMenus::IsExtendedMenuSupported(VARIANT_BOOL* pbSupported)
{
    QV_RETURN_IF_NULL_OUT(pbSupported);
    *pbSupported = VARIANT_TRUE;
    return S_OK;
}
