// Plays a DVD through a DVD navigator filter, which reads the disc, runs its navigation program and reports what
// happens as graph events. The handler keeps only what it needs to answer the host. Menus, buttons, regions, parental
// levels and bookmarks are each a base class.
#pragma once

#include "ContentHandlers/Disc/NavigatorContentHandler.h"
#include "ContentHandlers/Dvd/DvdBookmarks.h"
#include "ContentHandlers/Dvd/DvdParentalLevel.h"
#include "ContentHandlers/Dvd/Menus/DvdButtons.h"
#include "ContentHandlers/Dvd/Menus/DvdMenus.h"
#include "ContentHandlers/Dvd/Regions/DvdRegionCodes.h"

class CQVPCDvdContentHandler : public CNavigatorContentHandler,
                               public CDvdMenus,
                               public CDvdButtons,
                               public CDvdRegionCodes,
                               public CDvdParentalLevel,
                               public CDvdBookmarks,
                               public IQVPCRTContentProtectSystem
{
public:
    static constexpr std::array<LONG, 4> kDiscTypes{QVPC_DISC_DVD_VIDEO, QVPC_DISC_DVD_AUDIO, QVPC_DISC_DVD_PVR,
                                                    QVPC_DISC_DVD_MVR};

    BEGIN_COM_MAP(CQVPCDvdContentHandler)
        COM_INTERFACE_ENTRY(IQVPCRTMenuSelection)
        COM_INTERFACE_ENTRY(IQVPCRTMenuSelection2)
        COM_INTERFACE_ENTRY(IQVPCRTRegionCode)
        COM_INTERFACE_ENTRY(IQVPCRTRegionCodeFallback)
        COM_INTERFACE_ENTRY(IQVPCRTNavigation)
        COM_INTERFACE_ENTRY(IQVPCRTParentalLevel)
        COM_INTERFACE_ENTRY(IQVPCRTBookmark)
        COM_INTERFACE_ENTRY(IQVPCRTContentProtectSystem)
        COM_INTERFACE_ENTRY_CHAIN(CNavigatorContentHandler)
    END_COM_MAP()

    CQVPCDvdContentHandler();

    // IQVPCAdvancedContentHandler
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    STDMETHODIMP UpdateSettings(IQVPCSettingsAccessorRegistry* pSARegistry) override;

    // IQVPCRTContentProtectSystem
    STDMETHODIMP GetContentProtectSystem(LONG* plProtectSystem) override;

    // IQVPCRTPlayback (DvdTransport.cpp)
    STDMETHODIMP CanPlay(VARIANT_BOOL* pbCanPlay) override;
    STDMETHODIMP Play() override;
    STDMETHODIMP CanPause(VARIANT_BOOL* pbCanPause) override;
    STDMETHODIMP Pause() override;
    STDMETHODIMP CanStop(VARIANT_BOOL* pbCanStop) override;
    STDMETHODIMP Stop() override;

    // IQVPCRTSeeking, within the current title (DvdSeeking.cpp)
    STDMETHODIMP CanSeek(VARIANT_BOOL* pbCanSeek) override;
    STDMETHODIMP Seek(LONGLONG llPosition, LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetCurrentPosition(LONGLONG* pllCurrentPosition) override;
    STDMETHODIMP GetDuration(LONGLONG* pllDuration) override;

    // IQVPCRTPlaybackSpeed (DvdPlaybackSpeed.cpp)
    STDMETHODIMP GetCurrentPlaybackSpeed(double* pdblSpeed) override;
    STDMETHODIMP GetNearestPossiblePlaybackSpeed(double dblSpeed, double* pdblNearest) override;

private:
    static DvdHost Host(CQVPCDvdContentHandler& handler);
    HRESULT CreateElementSelections();
    LRESULT HandleWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam) override;
    LRESULT HandleAsyncWindowMessage(UINT uMessage, WPARAM wParam, LPARAM lParam) override;

    // DvdGraph.cpp
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraphBuilder) override;
    HRESULT PostBuildDirectShowGraph() override;
    void OnNewApplicationWindow() override;
    HRESULT BuildDVDGraph(IGraphBuilder* pGraphBuilder);
    HRESULT RenderNavigator(IGraphBuilder* pGraphBuilder, IBaseFilter* pNavigator, bool bSystemNavigator);
    HRESULT ReadContentProtection(CComPtr<IBaseFilter> pDVDNavigator);
    long GetVideoFlags(bool bSystemNavigator);

    // DvdTransport.cpp
    HRESULT PauseNavigator(bool bPause) override;
    HRESULT EndStill();
    HRESULT StopNavigatorAndGraph(IMediaControl* pMediaControl, std::unique_lock<std::recursive_mutex>& setupLock);

    // DvdSeeking.cpp
    bool HasSeekRange() override;

    // DvdPlaybackSpeed.cpp
    bool IsSpeedAllowed(double dblSpeed) override;
    HRESULT PlayNavigatorAt(double dblSpeed) override;
    bool HasSmoothSpeeds() override;
    HRESULT SetSoundSpeed(double dblSpeed) override;

    // QVPCDvdContentHandler_Events.cpp
    HRESULT HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2) override;
    bool HandleNavigatorEvent(long lEventCode, LONG lParam1, LONG lParam2);
    void OnDomainChange(DVD_DOMAIN eDomain);
    void CheckVideoEnabled();
    void OnTitleChange(LONG lTitleIndex);
    void OnRateChange(double dblRate);
    void OnNavigatorError(LONG lError);

    const CDvdNavigatorLink m_navigator;
    CDvdStatus m_status{this};
    std::atomic<LONG> m_lContentProtection = DvdContentProtection_None;
};
