#include "ContentHandlers/Dvd/QVPCDvdContentHandler.h"

#include "ContentHandlers/Dvd/Menus/MenuInput.h"
#include "ContentHandlers/Dvd/Selection/QVPCElementSelectionProviderDvd.h"
#include "Public/ClosedCaptionControl.h"
#include "Public/SettingsAccessors.h"
#include "RuntimeLogger/Log.h"

CQVPCDvdContentHandler::CQVPCDvdContentHandler()
    : CNavigatorContentHandler(kDvdHandlerClassName, IID_IDvdControl2), CDvdMenus(Host(*this)),
      CDvdButtons(Host(*this)), CDvdRegionCodes(Host(*this)), CDvdParentalLevel(Host(*this)),
      CDvdBookmarks(Host(*this)), m_navigator([this](REFIID iid, void** ppv) { return FindFilterInterface2(iid, ppv); })
{
}

DvdHost CQVPCDvdContentHandler::Host(CQVPCDvdContentHandler& handler)
{
    return {handler, handler.m_setupLock, handler.m_pMediaSource, handler.m_navigator, handler.m_status};
}

STDMETHODIMP CQVPCDvdContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_RETURN_IF_FAILED(CNavigatorContentHandler::InitializeContentHandler(pSource, pTarget));

    for (const IID& iid : {IID_IQVPCRTParentalLevel, IID_IQVPCRTBookmark, IID_IQVPCRTPerformanceData})
        AddRuntimeControlInterface(iid);
    AddSupportedSettingsInterface(IID_IQVPCSADefaultDVDLanguages);
    AddRuntimeControlInterfaceCreator(IID_IQVPCRTClosedCaptionControl,
                                      [this](IUnknown** pp) { return CreateClosedCaptionControl(pp); });
    AddElementSelectionInterfaces({IID_IQVPCRTElementSelectionProvider, IID_IQVPCRTItemStep, IID_IQVPCRTAngleSelection,
                                   IID_IQVPCRTSubpictureDisplay, IID_IQVPCRTSubpictureStreamSelect,
                                   IID_IQVPCRTAudioStreamSelect, IID_IQVPCRTGetItemSelection,
                                   IID_IQVPCRTItemSelection});
    return CreateElementSelections();
}
QV_CATCH_RETURN()

HRESULT CQVPCDvdContentHandler::CreateElementSelections()
{
    CComPtr<CQVPCElementSelectionProviderDvd> pProvider;
    QV_RETURN_IF_FAILED(CreateComObject(&pProvider));
    QV_RETURN_IF_FAILED(
        pProvider->CreateElementSelections([this](REFIID iid, void** ppv) { return FindFilterInterface2(iid, ppv); }));
    m_pElementSelectionProvider = pProvider.Get();
    return S_OK;
}

STDMETHODIMP CQVPCDvdContentHandler::UpdateSettings(IQVPCSettingsAccessorRegistry* pSARegistry)
try
{
    QV_RETURN_IF_NULL(pSARegistry);
    // Without the setup lock, since the engine's part tells the renderer after it has let that lock go.
    QV_RETURN_IF_FAILED(CNavigatorContentHandler::UpdateSettings(pSARegistry));
    const std::scoped_lock lock(m_setupLock);
    return UpdateGraphSettingsDvd(pSARegistry);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCDvdContentHandler::GetContentProtectSystem(LONG* plProtectSystem)
{
    QV_RETURN_IF_NULL_OUT(plProtectSystem);
    *plProtectSystem = m_lContentProtection;
    return S_OK;
}

// Input is only queued here: the navigator may be slow, and this thread serves the window.
LRESULT CQVPCDvdContentHandler::HandleWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (m_bIsMediaTarget3D || !MenuInput::IsWanted(uMessage))
        return 0;
    PostAsyncWindowMessage(uMessage, wParam, lParam);
    return MenuInput::IsKeptFromHost(uMessage, wParam);
}

LRESULT CQVPCDvdContentHandler::HandleAsyncWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (m_bIsMediaTarget3D)
        return 0;
    if (MenuInput::Apply(*this, uMessage, wParam, lParam))
        return 1;
    return CNavigatorContentHandler::HandleAsyncWindowMessage(uMessage, wParam, lParam);
}
