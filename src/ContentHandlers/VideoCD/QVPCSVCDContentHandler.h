// Plays a Video CD or Super Video CD through the outside VCD navigator, which reads the disc and follows its menus.
// Positions count from the start of the current track.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelection.h"
#include "ContentHandlers/Disc/NavigatorContentHandler.h"
#include "Outside/VcdNavigator.h"
#include "Public/DiscMenus.h"

// Turns the host's calls into calls on the VCD navigator, sending commands through IVcd20Control
// and questions through IVcd20Info. The playback, menu and button methods look the interface up
// anew on each use, so without a navigator most of them fail or answer no. What menus and buttons
// can do follows from the selection list, which is read afresh each time and not kept. Stop and
// Seek take m_transportLock and then m_setupLock, most other playback and menu calls take
// m_setupLock alone, and the button methods and GetCurrentPosition take neither.
class CQVPCSVCDContentHandler : public CNavigatorContentHandler, public IQVPCRTMenuSelection2, public IQVPCRTNavigation
{
public:
    // The map compares interface ids exactly, so IQVPCRTMenuSelection needs its own entry beside
    // IQVPCRTMenuSelection2. An id that is not listed goes on to the map of the chained base
    // class.
    BEGIN_COM_MAP(CQVPCSVCDContentHandler)
        COM_INTERFACE_ENTRY(IQVPCRTMenuSelection)
        COM_INTERFACE_ENTRY(IQVPCRTMenuSelection2)
        COM_INTERFACE_ENTRY(IQVPCRTNavigation)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCContentHandlerDirectShowBase)
    END_COM_MAP()

    CQVPCSVCDContentHandler();

    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;

    // IQVPCRTPlayback, IQVPCRTPlaybackSpeed, IQVPCRTSeeking (SvcdPlayback.cpp)
    STDMETHODIMP Stop() override;
    STDMETHODIMP GetNearestPossiblePlaybackSpeed(double dblSpeed, double* pdblNearest) override;
    STDMETHODIMP Seek(LONGLONG llNewPosition, LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetDuration(LONGLONG* pllDuration) override;

    // IQVPCRTMenuSelection2 (SvcdMenus.cpp)
    STDMETHODIMP GetAvailableMenus(IQVCFConstStringList** ppMenus) override;
    STDMETHODIMP CanSelectMenu(BSTR bstrMenu, VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectMenu(BSTR bstrMenu) override;
    // Gives just the preset value, in step with Resume, which is not implemented.
    STDMETHODIMP CanResume(VARIANT_BOOL* pbCanResume) override { return PresetOut(pbCanResume); }
    STDMETHODIMP Resume() override { return E_NOTIMPL; }
    STDMETHODIMP IsMenuActive(VARIANT_BOOL* pbActive) override;
    STDMETHODIMP IsExtendedMenuSupported(VARIANT_BOOL* pbSupported) override { return PresetOut(pbSupported); }

    // IQVPCRTNavigation (SvcdNavigation.cpp)
    STDMETHODIMP NavigationCanSelectAtPosition(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP NavigationCanSelectRelative(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP NavigationCanSelectByNumber(VARIANT_BOOL* pbCanSelect) override;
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

private:
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraphBuilder) override;
    HRESULT HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2) override;
    LRESULT HandleWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam) override;

    // Allows a speed only while playback is under way and only inside the forward or the backward
    // range of SvcdPlayback.cpp.
    bool IsSpeedAllowed(double dblSpeed) override;
    HRESULT PlayNavigatorAt(double dblSpeed) override;
    HRESULT PauseNavigator(bool bPause) override;

    HRESULT CreateElementSelections();
    HRESULT OpenDisc(const CComPtr<IBaseFilter>& pNavigator);
    void RenderVideoAndAudio(IGraphBuilder* pGraphBuilder, IBaseFilter* pNavigator);
    void OnSpeedReported(LONG lSpeedCode);
    void OnTrackStart(long lIndex);
    // Takes the caller's held lock by reference, because the graph has to be stopped outside it.
    HRESULT StopNavigatorAndGraph(IMediaControl* pMediaControl, std::unique_lock<std::recursive_mutex>& setupLock);

    // Lets the free functions ReadSelectionList and IsInMenu reach the navigator without knowing
    // this class. It captures this, so it must not be used beyond the handler's life.
    const FilterLookup m_lookup = [this](REFIID iid, void** ppv) { return FindFilterInterface2(iid, ppv); };
};
