// The DVD graph: one navigator, whose outputs go through the engine's audio and video chains.
#include "ContentHandlers/Dvd/QVPCDvdContentHandler.h"

#include "ContentHandlerBase/Engine/Video/DecodeVideoFlags.h"
#include "ContentHandlerBase/Engine/Video/Renderers/DeveloperQuestions.h"
#include "ContentHandlers/Disc/DiscSource.h"
#include "ContentHandlers/Dvd/DvdNavigatorSetup.h"
#include "Foundation/Threads/WindowsVersion.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/NavigatorClasses.h"
#include "RuntimeLogger/Log.h"

namespace
{
constexpr DWORD kAudioFlags = DecodeAudio_AddNullRendererIfMissingDrivers | DecodeAudio_ForceZoltDecoderOnly;

bool IsSystemNavigatorWanted()
{
    // The values are the places of the answers in the string below, counted from 0.
    constexpr long kYes = 0;
    constexpr long kNo = 1;
    return kYes == AskDeveloper(L"Do you want to use the MS DVD Navigator?",
                                L"Yes, use the MS Navigator;No, use the Zolt Navigator as usual", kNo);
}

HRESULT AddNavigator(IGraphBuilder* pGraphBuilder, bool bSystemNavigator, IBaseFilter** ppNavigator)
{
    using DirectShowHelper::AddFilterByCLSID;
    return bSystemNavigator ? AddFilterByCLSID(pGraphBuilder, CLSID_DVDNavigator, L"MS DVD Navigator", ppNavigator)
                            : AddFilterByCLSID(pGraphBuilder, CLSID_KyDvdNavigator, L"Zolt DVD Navigator", ppNavigator);
}
} // namespace

// The whole build, through BuildDVDGraph and RenderNavigator, runs under the setup lock taken
// here.
HRESULT CQVPCDvdContentHandler::BuildDirectShowGraph(IGraphBuilder* pGraphBuilder)
{
    const std::scoped_lock lock(m_setupLock);
    QV_RETURN_IF_NULL(pGraphBuilder);

    LONG lDiscType = QVPC_DISC_UNKNOWN;
    // The result can be ignored, as a failure leaves the unknown type in lDiscType and the list
    // decides.
    DiscSource::GetDiscType(m_pMediaSource, lDiscType);
    HRESULT hr = E_FAIL;
    if (std::ranges::count(kDiscTypes, lDiscType))
        hr = BuildDVDGraph(pGraphBuilder);
    else
        QV_LOG_ERROR(L"Content handler can handle only DVD and BDAV/AVC-REC sources");

    // The navigator enters the graph only during the build, so a window set earlier has not
    // reached it. This runs after a failed build too and does not alter the result.
    OnNewApplicationWindow();
    return hr;
}

HRESULT CQVPCDvdContentHandler::BuildDVDGraph(IGraphBuilder* pGraphBuilder)
{
    QV_LOG_INFO(L"BuildDVDGraph");
    // Reset for each build, because ReadContentProtection is skipped for the system navigator
    // while GetVideoFlags reads the field in either case.
    m_lContentProtection = DvdContentProtection_None;
    for (const IID& iid : {IID_IQVPCRTRegionCode, IID_IQVPCRTRegionCodeFallback, IID_IQVPCRTContentProtectSystem})
        AddRuntimeControlInterface(iid);

    // Asked once and passed on, so that the filter, its pin numbers and the video flags all belong
    // to the same navigator.
    const bool bSystemNavigator = IsSystemNavigatorWanted();
    CComPtr<IBaseFilter> pNavigator;
    QV_RETURN_IF_FAILED(AddNavigator(pGraphBuilder, bSystemNavigator, &pNavigator));
    // The navigator must know its disc before RenderNavigator asks it for the content protection
    // and connects its pins.
    QV_RETURN_IF_FAILED(ConfigNavigatorSource(pNavigator, m_pMediaSource));
    QV_RETURN_IF_FAILED(RenderNavigator(pGraphBuilder, pNavigator, bSystemNavigator));
    // The tidying comes last, when the chains are connected. The address of the raw pointer serves
    // as an array of one filter, and pNavigator keeps its reference.
    return DirectShowHelper::DeleteAllExceptSCCOfFilters(pGraphBuilder, 1, &pNavigator.p);
}

HRESULT CQVPCDvdContentHandler::RenderNavigator(IGraphBuilder* pGraphBuilder, IBaseFilter* pNavigator,
                                                bool bSystemNavigator)
{
    using DirectShowHelper::GetPinByNumber;
    // The pin numbers depend on the navigator: fixed ones for the system's, and for the other the
    // ones that it reports.
    const DvdOutputPins pins = bSystemNavigator ? kSystemNavigatorPins : AskForOutputPins(pNavigator);

    CComPtr<IPin> pAudioPin;
    // Audio comes first, and a failure there ends the build before the video pins are looked up.
    QV_RETURN_IF_FAILED(GetPinByNumber(pNavigator, PINDIR_OUTPUT, pins.lAudio, &pAudioPin));
    QV_RETURN_IF_FAILED(DecodeAndRenderAudio(pGraphBuilder, pAudioPin, kAudioFlags));

    CComPtr<IPin> pVideoPin;
    CComPtr<IPin> pSubpicturePin;
    QV_RETURN_IF_FAILED(GetPinByNumber(pNavigator, PINDIR_OUTPUT, pins.lVideo, &pVideoPin));
    QV_RETURN_IF_FAILED(GetPinByNumber(pNavigator, PINDIR_OUTPUT, pins.lSubpicture, &pSubpicturePin));
    // This has to come before GetVideoFlags in the call below, which reads the field that it sets.
    if (!bSystemNavigator)
        QV_RETURN_IF_FAILED(ReadContentProtection(pNavigator));
    return DecodeAndRenderVideo(pGraphBuilder, pVideoPin, pSubpicturePin, GetVideoFlags(bSystemNavigator), nullptr);
}

HRESULT CQVPCDvdContentHandler::ReadContentProtection(CComPtr<IBaseFilter> pDVDNavigator)
{
    CComPtr<IDvdNavigatorContentProtection> pProtectionSystem;
    QV_RETURN_IF_FAILED(pDVDNavigator.QueryInterface(&pProtectionSystem));
    LONG eType = DvdContentProtection_None;
    // The answer goes into a local first, so a failed call leaves the field at the value set by
    // BuildDVDGraph.
    QV_RETURN_IF_FAILED(pProtectionSystem->GetDiscContentProtectionSystem(&eType));
    m_lContentProtection = eType;
    return S_OK;
}

long CQVPCDvdContentHandler::GetVideoFlags(bool bSystemNavigator)
{
    // Each condition adds its flag independently. With the system navigator, no surface allocator
    // and a disc without protection, only the mixing renderer is required. With the other
    // navigator, the YUY2 conversion is added where IsWindows7(true) is false.
    long lFlags = DecodeVideo_RequireMixingRenderer;
    if (IsSurfaceAllocatorRendering())
        lFlags |= DecodeVideo_AppendDeinterlacer;
    if (m_lContentProtection == DvdContentProtection_OwnDecoderOnly)
        lFlags |= DecodeVideo_NoAutomaticDecoding;
    if (!bSystemNavigator && !IsWindows7(true))
        lFlags |= DecodeVideo_ForceYUY2Conversion;
    return lFlags;
}

// The engine's part places the picture and sets its aspect ratio mode, which reach the renderer: as in every handler,
// that runs without the setup lock, on the graph thread before any other thread can reach the graph.
HRESULT CQVPCDvdContentHandler::PostBuildDirectShowGraph()
{
    QV_RETURN_IF_FAILED(CNavigatorContentHandler::PostBuildDirectShowGraph());

    const std::scoped_lock lock(m_setupLock);
    CComPtr<IDvdControl2> pDvdControl2;
    // A graph in which no filter offers IDvdControl2 fails here, although its pins have been
    // rendered.
    QV_RETURN_IF_FAILED(FindFilterInterface(&pDvdControl2));
    QV_RETURN_IF_FAILED(pDvdControl2->SetOption(DVD_NotifyParentalLevelChange, FALSE));
    // With this option off, the navigator keeps its place on the disc when the graph stops,
    // instead of returning to the beginning.
    QV_RETURN_IF_FAILED(pDvdControl2->SetOption(DVD_ResetOnStop, FALSE));
    SelectDefaultLanguages(pDvdControl2, *this); // The disc plays in its own languages too.
    return S_OK;
}

void CQVPCDvdContentHandler::OnNewApplicationWindow()
{
    QV_PROFILE_METHOD();
    CNavigatorContentHandler::OnNewApplicationWindow();
    // The result is dropped, so a navigator that does not take the window is no error.
    m_navigator.Call(&IDvdNavigatorApplicationWindow::SetApplicationWindow, GetApplicationHWND());
}
