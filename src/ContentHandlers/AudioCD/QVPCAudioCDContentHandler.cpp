#include "ContentHandlers/AudioCD/QVPCAudioCDContentHandler.h"

#include "ContentHandlerBase/Engine/MediaTime.h"
#include "ContentHandlerBase/Engine/VisualizerConnection.h"
#include "ContentHandlers/AudioCD/QVPCElementSelectionAudioCD.h"
#include "Helper/DirectShowHelper.h"
#include "Media/MediaSourceHelpers.h"
#include "Outside/NavigatorClasses.h"
#include "Platform/Filters/Samples.h"
#include "Public/CodecInfo.h"
#include "Public/SettingsAccessors.h"

#include <dvdevcod.h>

using QVRuntimeLogger::Severity;

namespace
{
constexpr wchar_t kClassName[] = L"CQVPCAudioCDContentHandler";
}

CQVPCAudioCDContentHandler::CQVPCAudioCDContentHandler()
    : m_bFirstPlay(true, L"m_bFirstPlay", Severity::Info, kLogCategory, this, kClassName),
      m_bAllowNonstandardAudioCds(false, L"m_bAllowNonstandardAudioCds", Severity::Info, kLogCategory, this,
                                  kClassName),
      m_trackChanges(*this, kClassName)
{
}

STDMETHODIMP CQVPCAudioCDContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_RETURN_IF_FAILED(CQVPCContentHandlerDirectShowBase::InitializeContentHandler(pSource, pTarget));

    AddSetupInterface(IID_IQVPCSetupEventQueue);
    AddSetupInterface(IID_IQVPCSetupVisualizer);
    for (const IID& iid : {IID_IQVPCRTPlayback, IID_IQVPCRTSeeking, IID_IQVPCRTPlaybackSpeed})
        AddRuntimeControlInterface(iid);
    for (const IID& iid : {IID_IQVPCRTAudioCodecInfo, IID_IQVPCRTAudioCodecAvailabilityInfo})
        AddRuntimeControlInterfaceCreator(iid, [this](IUnknown** pp) { return CreateAudioCodecInfoInterface(pp); });
    AddElementSelectionInterfaces({IID_IQVPCRTElementSelectionProvider, IID_IQVPCRTItemStep,
                                   IID_IQVPCRTGetItemSelection, IID_IQVPCRTItemSelection,
                                   IID_IQVPCRTGetCurrentItemAccessor});
    AddSupportedSettingsInterface(IID_IQVPCSAAudioCDNonStandardDiscsHandling);
    return CreateElementSelections();
}
QV_CATCH_RETURN()

HRESULT CQVPCAudioCDContentHandler::CreateElementSelections()
{
    CComPtr<CQVPCElementSelectionProviderAudioCD> pProvider;
    QV_RETURN_IF_FAILED(CQVPCElementSelectionProviderAudioCD::CreateElementSelectionProviderAudioCD(&pProvider));
    const FilterLookup lookup = [this](REFIID iid, void** ppv) { return FindFilterInterface2(iid, ppv); };
    QV_RETURN_IF_FAILED(pProvider->AddElementSelections(lookup, m_trackChanges));
    m_pElementSelectionProvider = pProvider;
    return S_OK;
}

// The navigator takes the setting before it opens the disc, so a later change waits for the next graph.
STDMETHODIMP CQVPCAudioCDContentHandler::UpdateSettings(IQVPCSettingsAccessorRegistry* pRegistry)
{
    QV_LOG_INFO(L"UpdateSettings");
    QV_RETURN_IF_NULL(pRegistry);

    {
        const std::scoped_lock lock(m_setupLock);
        UpdateGraphSettingsAudioCD(pRegistry);
        m_bAllowNonstandardAudioCds = m_bAllowNonStandardDiscs;
    }
    // Without the setup lock, since the engine's part tells the renderer after it has let that lock go.
    return CQVPCContentHandlerDirectShowBase::UpdateSettings(pRegistry);
}

HRESULT CQVPCAudioCDContentHandler::BuildDirectShowGraph(IGraphBuilder* pGraphBuilder)
{
    QV_RETURN_IF_NULL(pGraphBuilder);
    CComBSTR bstrUri;
    QV_RETURN_IF_FAILED(MediaSource::GetUri(m_pMediaSource, &bstrUri));

    CComPtr<IBaseFilter> pAudioCDNavigator;
    QV_RETURN_IF_FAILED(DirectShowHelper::AddFilterByCLSID(pGraphBuilder, CLSID_KyAudioCDNavigator,
                                                           L"Zolt Audio CD Navigator", &pAudioCDNavigator));
    ApplyNonStandardDiscSetting(pAudioCDNavigator); // A standard disc plays without it.

    CComPtr<IAudioCDNavigatorControl> pControl;
    QV_RETURN_IF_FAILED(pAudioCDNavigator.QueryInterface(&pControl));
    QV_RETURN_IF_FAILED(pControl->OpenDisc(bstrUri));

    DWORD dwFlags = DecodeAudio_ForceZoltDecoderOnly;
    if (CComPtr<IQVPCVisualizer> pVisualizer; SUCCEEDED(GetVisualizer(&pVisualizer)))
        dwFlags |= DecodeAudio_AddAudioSampleGrabber;

    CComPtr<IPin> pAudioPin;
    QV_RETURN_IF_FAILED(DirectShowHelper::FindFirstAudioPin(pAudioCDNavigator, PINDIR_OUTPUT, &pAudioPin));
    return QV_LOG_IF_FAILED(DecodeAndRenderAudio(pGraphBuilder, pAudioPin, dwFlags));
}

HRESULT CQVPCAudioCDContentHandler::ApplyNonStandardDiscSetting(const CComPtr<IBaseFilter>& pAudioCDNavigator)
{
    CComPtr<IAudioCDNavigatorAllow> pAllow;
    QV_RETURN_IF_FAILED(pAudioCDNavigator.QueryInterface(&pAllow));

    const std::scoped_lock lock(m_setupLock);
    QV_LOG_INFO(m_bAllowNonstandardAudioCds ? L"Allowing non standard discs" : L"Not allowing non standard discs");
    return QV_LOG_IF_FAILED(pAllow->AllowNonStandardAudioCDs(m_bAllowNonstandardAudioCds ? TRUE : FALSE));
}

HRESULT CQVPCAudioCDContentHandler::HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    if (lEventCode == EC_DVD_CHAPTER_START)
    {
        m_trackChanges.OnTrackStart(static_cast<long>(lParam1));
        return S_OK;
    }
    if (lEventCode == EC_COMPLETE)
        m_trackChanges.OnDiscEnd();
    return CQVPCContentHandlerDirectShowBase::HandleDirectShowEvent(lEventCode, lParam1, lParam2);
}

STDMETHODIMP CQVPCAudioCDContentHandler::Play()
{
    const std::scoped_lock transportLock(m_transportLock);
    const std::scoped_lock lock(m_setupLock);
    if (m_bFirstPlay)
    {
        ConnectVisualizer(*this); // The disc plays without it too.
        m_bFirstPlay = false;
    }
    return CQVPCContentHandlerDirectShowBase::Play();
}

STDMETHODIMP CQVPCAudioCDContentHandler::GetSeekRange(LONGLONG* pllStartPosition, LONGLONG* pllEndPosition)
{
    PresetOut(pllStartPosition);
    PresetOut(pllEndPosition, kUnknownMediaTime);
    QV_RETURN_IF_NULL_OUT(pllStartPosition);
    return GetDuration(pllEndPosition);
}

STDMETHODIMP CQVPCAudioCDContentHandler::Seek(LONGLONG llNewPosition, LONGLONG* pllCurrentPosition)
{
    const LONGLONG llSeconds = llNewPosition / kUnitsPerSecond;
    QV_RETURN_IF_FALSE(llNewPosition >= 0 && std::in_range<long>(llSeconds), E_INVALIDARG);

    const std::scoped_lock transportLock(m_transportLock);
    CComPtr<IAudioCDNavigatorControl> pControl;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pControl));
    const HRESULT hr = QV_LOG_IF_FAILED(pControl->Seek(static_cast<long>(llSeconds)));
    return SUCCEEDED(hr) && pllCurrentPosition ? GetCurrentPosition(pllCurrentPosition) : hr;
}

STDMETHODIMP CQVPCAudioCDContentHandler::GetCurrentPosition(LONGLONG* pllCurrentPosition)
{
    QV_RETURN_IF_NULL_OUT(pllCurrentPosition);
    return ReadTime(&IAudioCDNavigatorStatus::GetDiscPosition, pllCurrentPosition);
}

STDMETHODIMP CQVPCAudioCDContentHandler::GetDuration(LONGLONG* pllDuration)
{
    QV_RETURN_IF_NULL_OUT(pllDuration);
    return ReadTime(&IAudioCDNavigatorStatus::GetDiscDuration, pllDuration);
}

HRESULT CQVPCAudioCDContentHandler::ReadTime(decltype(&IAudioCDNavigatorStatus::GetDiscPosition) pReadSeconds,
                                             LONGLONG* pllTime)
{
    *pllTime = kUnknownMediaTime;
    CComPtr<IAudioCDNavigatorStatus> pStatus;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pStatus));

    long lSeconds = 0;
    QV_RETURN_IF_FAILED((pStatus.p->*pReadSeconds)(&lSeconds));
    *pllTime = lSeconds * kUnitsPerSecond;
    return S_OK;
}
