// The graph of a Video CD, and the events of its navigator.
#include "ContentHandlers/VideoCD/QVPCSVCDContentHandler.h"

#include "ContentHandlers/VideoCD/QVPCElementSelectionSvcd.h"
#include "Helper/DirectShowHelper.h"
#include "Media/MediaSourceHelpers.h"
#include "Outside/NavigatorClasses.h"
#include "RuntimeLogger/Log.h"

using namespace DirectShowHelper;

namespace
{
std::wstring Subfolder(std::wstring_view path, const wchar_t* pszName)
{
    const bool bHasSeparator = path.ends_with(L'\\') || path.ends_with(L'/');
    return std::wstring(path) + (bHasSeparator ? L"" : L"\\") + pszName;
}

// Has to run after RenderVideoAndAudio, because it takes the outputs that are still unconnected
// then. A pin that cannot be rendered is passed over.
void RenderRemainingOutputs(IGraphBuilder* pGraphBuilder, IBaseFilter* pNavigator)
{
    CPinEnumerator pins(pNavigator);
    for (CComPtr<IPin> pPin; SUCCEEDED(pins.NextUnconnectedInDirection(PINDIR_OUTPUT, &pPin));)
        pGraphBuilder->Render(pPin);
}

// Forward codes are the speed times 10,000: 10,000 is 1.0 and 5,000 is 0.5. From 1,000,000 on the
// code means backward, and the part above that limit is the speed: 1,020,000 gives (1,000,000 -
// 1,020,000) / 10,000 = -2.0.
double DecodeSpeed(LONG lSpeedCode)
{
    constexpr double kCodeOfNormalSpeed = 10'000;
    constexpr LONG kFirstBackwardCode = 1'000'000;
    if (lSpeedCode < kFirstBackwardCode)
        return lSpeedCode / kCodeOfNormalSpeed;

    QV_LOG_WARNING(L"It looks like still values >100 are used for backwards speeds");
    return (kFirstBackwardCode - lSpeedCode) / kCodeOfNormalSpeed;
}
} // namespace

CQVPCSVCDContentHandler::CQVPCSVCDContentHandler()
    : CNavigatorContentHandler(L"CQVPCSVCDContentHandler", IID_IVcd20Control)
{
}

STDMETHODIMP CQVPCSVCDContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_PASS_FAILURE(CNavigatorContentHandler::InitializeContentHandler(pSource, pTarget));
    AddElementSelectionInterfaces({IID_IQVPCRTElementSelectionProvider, IID_IQVPCRTItemStep});
    return CreateElementSelections();
}
QV_CATCH_RETURN()

HRESULT CQVPCSVCDContentHandler::CreateElementSelections()
{
    CComPtr<CQVPCElementSelectionProviderSvcd> pProvider;
    QV_RETURN_IF_FAILED(CreateComObject(&pProvider));
    QV_RETURN_IF_FAILED(pProvider->AddElementSelections(m_lookup));
    // Set last, so that a failure above leaves no provider without its selections. OnTrackStart
    // checks the member for null.
    m_pElementSelectionProvider = pProvider;
    return S_OK;
}

HRESULT CQVPCSVCDContentHandler::BuildDirectShowGraph(IGraphBuilder* pGraphBuilder)
{
    QV_RETURN_IF_NULL(pGraphBuilder);
    // Runs on each return from here on, so a failed build also ends in the stopped state. A null
    // graph returns earlier and leaves the state alone.
    const ScopeExit setStopped([this] { SetState(QVPC_CHS_Stopped); });

    CComPtr<IBaseFilter> pNavigator;
    QV_RETURN_IF_FAILED(AddFilterByCLSID(pGraphBuilder, CLSID_KyVcdNavigator, L"Zolt VCD Navigator", &pNavigator));
    // The result is kept, not returned at once: picture and sound are rendered even if the disc
    // did not open, and the other outputs only if it did. The caller still learns of the failure
    // at the end.
    const HRESULT hr = OpenDisc(pNavigator);
    RenderVideoAndAudio(pGraphBuilder, pNavigator);
    if (SUCCEEDED(hr))
        RenderRemainingOutputs(pGraphBuilder, pNavigator);
    return hr;
}

HRESULT CQVPCSVCDContentHandler::OpenDisc(const CComPtr<IBaseFilter>& pNavigator)
{
    CComPtr<IVcd20Control> pVcd20Control;
    QV_RETURN_IF_FAILED(pNavigator.QueryInterface(&pVcd20Control));
    CComBSTR bstrPath;
    QV_RETURN_IF_FAILED(MediaSource::GetLocalPath(m_pMediaSource, &bstrPath));

    HRESULT hr = pVcd20Control->Open(bstrPath);
    if (FAILED(hr))
        hr = pVcd20Control->Open(CComBSTR(Subfolder(bstrPath.View(), L"SVCD")));
    if (FAILED(hr))
        hr = QV_LOG_IF_FAILED(pVcd20Control->Open(CComBSTR(Subfolder(bstrPath.View(), L"VCD"))));
    return hr;
}

// A disc is played even without its picture or its sound.
void CQVPCSVCDContentHandler::RenderVideoAndAudio(IGraphBuilder* pGraphBuilder, IBaseFilter* pNavigator)
{
    CComPtr<IPin> pPin;
    if (SUCCEEDED(FindFirstUnconnectedPinByMajorType(pNavigator, PINDIR_OUTPUT, MEDIATYPE_Video, &pPin)))
    {
        // The deinterlacer is asked for when rendering to surfaces; otherwise no flag is set.
        const long lFlags = IsSurfaceAllocatorRendering() ? long{DecodeVideo_AppendDeinterlacer} : 0;
        DecodeAndRenderVideo(pGraphBuilder, pPin, nullptr, lFlags, nullptr);
    }
    // With this flag a null renderer can take the sound where audio drivers are missing.
    if (SUCCEEDED(FindFirstUnconnectedPinByMajorType(pNavigator, PINDIR_OUTPUT, MEDIATYPE_Audio, &pPin)))
        DecodeAndRenderAudio(pGraphBuilder, pPin, DecodeAudio_AddNullRendererIfMissingDrivers);
}

HRESULT CQVPCSVCDContentHandler::HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    CComPtr<IMediaEvent> pMediaEvent;
    QV_RETURN_IF_FAILED(GetGraphInterface(&pMediaEvent));

    // Event parameters have the size of a pointer, and the cases below need a signed 32-bit value.
    // The base class gets the full parameters.
    const auto lValue = static_cast<LONG>(lParam1);
    switch (lEventCode)
    {
    case EC_VCD_SPEED_CHANGE:
        OnSpeedReported(lValue);
        break;
    // Nothing to do here, because SetPlaybackState after the switch runs for these events as for
    // the others.
    case EC_VCD_STATE_CHANGE:
    case EC_VCD_STATE_CHANGE2:
        break;
    case EC_VCD_CHAPTER_START:
        FireSimpleSignal(QVPC::Signal::ChapterStart);
        break;
    case EC_VCD_DISC_EJECTED:
        AbortPlayback(ContentHandlerError::DiskEjected);
        break;
    case EC_VCD_PLAYBACK_END:
        CompletePlayback();
        break;
    case EC_VCD_AUDIO_STATE:
        // Stream 0 counts as available sound; a negative value means there is none.
        SetAudioPlaybackAvailable(lValue >= 0);
        break;
    // This event counts tracks from 0 and the next one from 1, so index 0 and number 1 both lead
    // to element 0.
    case EC_VCD_TRACK_INDEX:
        OnTrackStart(lValue);
        break;
    case EC_VCD_TRACK_NUMBER:
        OnTrackStart(lValue - 1);
        break;
    default:
        CNavigatorContentHandler::HandleDirectShowEvent(lEventCode, lParam1, lParam2);
    }

    // Taken after the switch, as OnSpeedReported takes the same lock itself and the chapter signal
    // is fired without it.
    const std::scoped_lock lock(m_setupLock);
    SetPlaybackState();
    return S_OK;
}

void CQVPCSVCDContentHandler::OnSpeedReported(LONG lSpeedCode)
{
    const std::scoped_lock lock(m_setupLock);
    // Reading, changing and writing back happen under one lock, so that a change to another factor
    // is not lost in between.
    SpeedFactors factors = m_speeds.GetFactors();
    factors.dblNavigator = DecodeSpeed(lSpeedCode);
    m_speeds.SetFactors(factors);
    SetPlaybackState();
    // Fired after the new speed and state are set, so a listener that asks for them gets the new
    // values.
    FireSimpleSignal(QVPC::Signal::SpeedChanged);
}

void CQVPCSVCDContentHandler::OnTrackStart(long lIndex)
{
    // The current element is set before the signal, so a listener that asks for the track gets the
    // new one. Without a provider the signal is still fired.
    if (m_pElementSelectionProvider)
        m_pElementSelectionProvider->SetCurrentElement(QVPC::ElementSelection::VideoTracks, lIndex);
    FireSimpleSignal(QVPC::Signal::ChapterStart);
}
