/*
 * Adds to the file handler what only video needs: its interfaces, its rendering settings and
 * custom chapters. InitializeContentHandler registers the full set of interfaces, and
 * PostBuildDirectShowGraph takes back those that a graph built without video or audio cannot
 * serve. The selection provider passes chapter times to SetCustomChapterTimes, which registers a
 * time notification for each; when one fires, OnPlaybackTimeEvent tells the provider which chapter
 * is current. The chapter lists are shared between these two methods under m_csCustomChapters.
 */
#include "ContentHandlers/File/QVVideoContentHandler.h"

#include "ContentHandlerBase/OutputInterfaces.h"
#include "ContentHandlers/File/ChapterMarks.h"
#include "ContentHandlers/File/Selection/QVPCElementSelectionVideo.h"
#include "Public/ClosedCaptionControl.h"
#include "Public/CodecInfo.h"
#include "Public/SettingsAccessors.h"
#include "Public/SurfaceRendering.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>

namespace
{
constexpr LONG kChapterMarkFlags = 0xF; // Includes QVPC_TIME_EVENT_KeepAfterSeek.
} // namespace

STDMETHODIMP CQVVideoContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_PASS_FAILURE(CQVFileContentHandler::InitializeContentHandler(pSource, pTarget));

    // Comes after the base initialization and before the graph exists, so a 3D target offers the
    // surface interfaces from the start.
    if (m_bIsMediaTarget3D)
        ReplaceWindowBySurfaceInterfaces(*this);

    AddPlaybackInterfaces();
    AddRuntimeControlInterfaceCreator(__uuidof(IQVPCRTVideoCodecInfo),
                                      [this](IUnknown** pp) { return CreateVideoCodecInfoInterface(pp); });
    AddRuntimeControlInterfaceCreator(__uuidof(IQVPCRTClosedCaptionControl),
                                      [this](IUnknown** pp) { return CreateClosedCaptionControl(pp); });
    AddElementSelectionInterfaces({__uuidof(IQVPCRTElementSelectionProvider), __uuidof(IQVPCRTItemStep),
                                   __uuidof(IQVPCRTGetItemSelection), __uuidof(IQVPCRTItemSelection),
                                   __uuidof(IQVPCRTSubpictureDisplay), __uuidof(IQVPCRTSubpictureStreamSelect),
                                   __uuidof(IQVPCRTHandleExternalSubpictures), __uuidof(IQVPCRTAudioStreamSelect)});
    AddSupportedSettingsInterface(__uuidof(IQVPCSADisableAudioRendering));
    AddSupportedSettingsInterface(__uuidof(IQVPCSADisableVideoRendering));
    return CreateElementSelections();
}
QV_CATCH_RETURN()

HRESULT CQVVideoContentHandler::CreateElementSelections()
{
    CComPtr<CQVPCElementSelectionProviderVideo> pProvider;
    QV_PASS_FAILURE(CreateComObject(&pProvider));
    QV_PASS_FAILURE(pProvider->AddElementSelections(
        MakeSelectionCallbacks(), [this](const std::vector<LONGLONG>& times) { return SetCustomChapterTimes(times); }));
    m_pElementSelectionProvider = pProvider;
    return S_OK;
}

// The setup lock covers only this handler's own settings, which StartAheadOfBuilding reads under
// the same lock, and is released before the base is called. A failure in that first part does not
// stop the base's update, whose result is the one returned.
STDMETHODIMP CQVVideoContentHandler::UpdateSettings(IQVPCSettingsAccessorRegistry* pRegistry)
try
{
    QV_TRACE_METHOD();
    QV_LOG_INFO(L"UpdateSettings");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL(pRegistry);

    {
        const std::scoped_lock lock(m_setupLock);
        hr = UpdateGraphSettingsFile(pRegistry);
    }
    return CQVFileContentHandler::UpdateSettings(pRegistry);
}
QV_CATCH_RETURN()

HRESULT CQVVideoContentHandler::PostBuildDirectShowGraph()
{
    const HRESULT hr = CQVFileContentHandler::PostBuildDirectShowGraph();
    QV_PASS_FAILURE(hr);

    // Withdraws what InitializeContentHandler registered before the switches were read. Testing
    // m_building rather than the current settings keeps the interfaces in step with the graph that
    // was really built.
    if (m_building.bNoVideo)
    {
        RemoveWindowInterfaces(*this);
        RemoveSetupInterface(__uuidof(IQVPCSetup3DRendering));
        RemoveSetupInterface(__uuidof(IQVPCSetupD3D9SurfaceRenderingCallback));
        RemoveRuntimeControlInterface(__uuidof(IQVPCRT3DRenderingReferenceWindow));
        RemoveRuntimeControlInterface(__uuidof(IQVPCRTD3D9SurfaceRendering));
        RemoveRuntimeControlInterfaceCreator(__uuidof(IQVPCRTVideoCodecInfo));
        RemoveRuntimeControlInterfaceCreator(__uuidof(IQVPCRTClosedCaptionControl));
    }
    if (m_building.bNoAudio)
    {
        RemoveRuntimeControlInterfaceCreator(__uuidof(IQVPCRTAudioCodecInfo));
        RemoveRuntimeControlInterfaceCreator(__uuidof(IQVPCRTAudioCodecAvailabilityInfo));
    }
    // Returns hr rather than S_OK, so another success code from the base, such as S_FALSE, is
    // preserved.
    return hr;
}

// Replaces the whole set of marks, unless the list is unchanged. Going from two times to an empty
// list unregisters both notifications and registers none.
HRESULT CQVVideoContentHandler::SetCustomChapterTimes(const std::vector<LONGLONG>& times)
{
    const std::scoped_lock lock(m_csCustomChapters);
    if (times == m_vecCustomChapterTimes)
        return S_OK;

    // The member is emptied in the same step, so an exception further down cannot leave old
    // cookies to be unregistered a second time.
    for (const LONGLONG llCookie : std::exchange(m_vecCustomChapterCookies, {}))
        UnregisterTimeNotification(llCookie);

    const auto onTimeEvent = [this](const VARIANT&, const VARIANT& vUserData) { OnPlaybackTimeEvent(vUserData); };
    for (const LONGLONG llTime : times)
    {
        // The time travels with the notification as a 64-bit integer variant, which is why
        // OnPlaybackTimeEvent can read it from llVal.
        const CComVariant vTime(llTime);
        m_vecCustomChapterCookies.push_back(RegisterTimeNotification(llTime, kChapterMarkFlags, &vTime, onTimeEvent));
    }
    // Stored last, so the comparison at the top does not take an interrupted registration for a
    // finished one.
    m_vecCustomChapterTimes = times;
    return S_OK;
}

// The position decides, not the mark that was crossed: a move backwards lands in the chapter before that mark.
void CQVVideoContentHandler::OnPlaybackTimeEvent(const VARIANT& vUserData)
{
    std::unique_lock lock(m_csCustomChapters);
    // An event can still arrive for a mark that has just been replaced. Its time is no longer in
    // the list, so it is ignored.
    if (std::ranges::find(m_vecCustomChapterTimes, vUserData.llVal) == m_vecCustomChapterTimes.end())
        return;
    const long lChapter = ChapterAt(m_vecCustomChapterTimes, GetTimeEventPosition());
    // Only the chapter list needs the lock; the provider is called without it, using the index
    // already worked out.
    lock.unlock();

    if (m_pElementSelectionProvider)
        m_pElementSelectionProvider->SetCurrentElement(QVPC::ElementSelection::CustomChapters, lChapter);
    QV_LOG_TRACE(L"Custom chapter changed to %d", lChapter);
}
