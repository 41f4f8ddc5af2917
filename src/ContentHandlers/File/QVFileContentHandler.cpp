/*
 * Holds what the audio and video file handlers share outside graph building. Initialization
 * inspects the source once for ASF protection and a duration, and keeps both in members that later
 * steps read. The derived handlers then call AddPlaybackInterfaces and store a provider made with
 * MakeSelectionCallbacks, without which SetCurrentChapter fails. During playback,
 * HandleDirectShowEvent deals with end of stream and chapter events itself and passes the others
 * to its base.
 */
#include "ContentHandlers/File/QVFileContentHandler.h"

#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"
#include "ContentHandlers/File/QVPCSetupWMDRMSecret.h"
#include "Outside/SourceConfiguration.h"
#include "Outside/SourceFilterClasses.h"
#include "Outside/SourceFilters.h"
#include "Public/CodecInfo.h"
#include "RuntimeLogger/Log.h"

#include <dvdevcod.h>

namespace
{
constexpr LONGLONG kUnitsPerMillisecond = 10'000;

// The library is looked up at run time, so on a system without it a file simply counts as
// unprotected. S_OK and the flag are both needed; S_FALSE or an error means no.
bool IsContentProtected(const wchar_t* pszPath)
{
    if (!pszPath)
        return false;

    const CDynamicLibrary library(L"wmvcore.dll");
    const auto pIsProtected = library.Find<HRESULT STDMETHODCALLTYPE(const WCHAR*, BOOL*)>("WMIsContentProtected");
    BOOL bProtected = FALSE;
    return pIsProtected && pIsProtected(pszPath, &bProtected) == S_OK && bProtected;
}
} // namespace

STDMETHODIMP CQVFileContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    QV_PASS_FAILURE(CQVPCContentHandlerDirectShowBase::InitializeContentHandler(pSource, pTarget));

    // Must come before the test below, because it sets the flag tested there.
    InspectSource();
    if (m_bIsContentProtectedASF)
    {
        AddSetupInterface(__uuidof(IQVPCSetupDRMDialogs));
        AddSetupInterfaceCreator(__uuidof(IQVPCSetupSecret), [this](IUnknown** pp) { return CreateSetupSecret(pp); });
    }
    return S_OK;
}
QV_CATCH_RETURN()

// What cannot be read here stays unknown; a source that cannot be played fails when the graph is built.
void CQVFileContentHandler::InspectSource()
{
    const CComQIPtr<IQVPCFileSource> pFileSource(m_pMediaSource);
    CComBSTR bstrLocalPath;
    CComBSTR bstrMediaType;
    if (!pFileSource || FAILED(pFileSource->GetFileLocalPath(&bstrLocalPath)) ||
        FAILED(pFileSource->GetFileMediaType(&bstrMediaType)))
        return;

    CMediaTypeDescriptor mediaType;
    mediaType.Parse(bstrMediaType);
    if (MediaType::IsContainerASF(mediaType) && IsContentProtected(bstrLocalPath))
        m_bIsContentProtectedASF = true;

    ExtractDuration(bstrLocalPath.Length() != 0);
}

// The host's duration wins. Only a remote source without one falls back to its metadata; a local
// file without one leaves m_duration empty, and ConfigureFilter then sets no duration on the
// MPEG-2 splitter.
void CQVFileContentHandler::ExtractDuration(bool bLocal)
{
    LONG lDurationMs = 0;
    const CComQIPtr<IQVPCMediaSourceInternal> pInternal(m_pMediaSource);
    if (!pInternal || FAILED(pInternal->GetHostDuration(&lDurationMs)))
        return;

    if (lDurationMs <= 0 && !bLocal)
    {
        const CComQIPtr<IQVPCMediaSourceMetadata> pMetadata(m_pMediaSource);
        if (!pMetadata || FAILED(pMetadata->GetDuration(&lDurationMs)))
            return;
    }
    if (lDurationMs > 0)
    {
        // The constant is 64-bit, so the product is too: one hour, 3,600,000 ms, gives
        // 36,000,000,000 units of 100 ns, which would not fit in a LONG.
        m_duration = lDurationMs * kUnitsPerMillisecond;
        QV_LOG_INFO(L"Extracted duration: %d milliseconds", lDurationMs);
    }
}

void CQVFileContentHandler::AddPlaybackInterfaces()
{
    AddSetupInterface(__uuidof(IQVPCSetupEventQueue));
    AddRuntimeControlInterface(__uuidof(IQVPCRTPlayback));
    AddRuntimeControlInterface(__uuidof(IQVPCRTSeeking));
    AddRuntimeControlInterface(__uuidof(IQVPCRTPlaybackSpeed));
    for (const IID& iid : {__uuidof(IQVPCRTAudioCodecInfo), __uuidof(IQVPCRTAudioCodecAvailabilityInfo)})
        AddRuntimeControlInterfaceCreator(iid, [this](IUnknown** pp) { return CreateAudioCodecInfoInterface(pp); });
}

// Both callbacks hold a bare this pointer and no reference, so they must not be called once the
// handler is gone. The derived handlers pass them to the provider they keep in
// m_pElementSelectionProvider.
FileSelectionCallbacks CQVFileContentHandler::MakeSelectionCallbacks()
{
    return {.lookup = [this](REFIID iid, void** ppInterface) { return FindFilterInterface2(iid, ppInterface); },
            .seek = [this](LONGLONG llPosition, LONGLONG* pllReached) { return Seek(llPosition, pllReached); }};
}

STDMETHODIMP CQVFileContentHandler::SetDRMDialogs(IUnknown* pDialogs)
{
    return pDialogs ? pDialogs->QueryInterface(IID_PPV_ARGS(&m_pDRMDialogs)) : E_POINTER;
}

HRESULT CQVFileContentHandler::SetWMDRMSecret(ULONG ulSecret)
{
    const std::scoped_lock lock(m_setupLock);
    m_ulWMDRMSecret = ulSecret;
    return S_OK;
}

HRESULT CQVFileContentHandler::CreateSetupSecret(IUnknown** ppSetup)
{
    CComPtr<IQVPCSetupSecret> pSecret;
    QV_PASS_FAILURE(CQVPCSetupWMDRMSecret::Create(this, &pSecret));
    return pSecret.QueryInterface(ppSetup);
}

void CQVFileContentHandler::OnFilterAdded(REFCLSID clsid, IBaseFilter* pFilter)
{
    if (pFilter)
        ConfigureFilter(clsid, pFilter);
}

void CQVFileContentHandler::ConfigureFilter(REFCLSID clsid, IBaseFilter* pFilter)
{
    if (clsid == CLSID_KyMpeg2Splitter || clsid == CLSID_KyMpeg2SplitterVariant)
    {
        if (const CComQIPtr<IKySourceDuration> pDuration(pFilter); pDuration && m_duration)
            pDuration->SetDuration(*m_duration);
    }
    else if (clsid == CLSID_KyPhotoSource)
    {
        // A photo lasting 5,000 ms is set as 50,000,000 units.
        if (const CComQIPtr<IKyPhotoSourceDuration> pDuration{pFilter})
            pDuration->SetDuration(m_lSinglePhotoDurationMs.value * kUnitsPerMillisecond);
    }

    if (const CComQIPtr<IKyFilterConfig> pConfig{pFilter})
        pConfig->SetFilterOption(2, 1);
}

HRESULT CQVFileContentHandler::HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2)
{
    if (lEventCode != EC_COMPLETE && lEventCode != EC_DVD_CHAPTER_START)
        return CQVPCContentHandlerDirectShowBase::HandleDirectShowEvent(lEventCode, lParam1, lParam2);

    LogDirectShowEvent(lEventCode, lParam1, lParam2);
    if (lEventCode == EC_COMPLETE)
        return OnEndOfStream();

    // An event parameter of 3 selects index 2. The update signal goes out even if the selection
    // fails, and hr still reports that failure.
    const HRESULT hr = SetCurrentChapter(static_cast<long>(lParam1) - 1); // The event counts from 1.
    FireSimpleSignal(QVPC::Signal::Update);
    return hr;
}

HRESULT CQVFileContentHandler::OnEndOfStream()
{
    double dblSpeed = 0.0;
    const HRESULT hr = GetCurrentPlaybackSpeed(&dblSpeed);
    // The speed starts at 0.0, so a query that fails without writing it counts as forward play and
    // still completes playback. A speed of -2.0 goes on to the restart below.
    if (dblSpeed >= 0.0)
    {
        CompletePlayback();
        return hr;
    }

    // Playing backwards has reached the beginning.
    const std::scoped_lock transportLock(m_transportLock);
    QV_PASS_FAILURE(hr);
    // Stopping, returning to normal speed and playing happen under one lock, so nothing else that
    // takes it can come in between. The first failure ends the sequence.
    QV_PASS_FAILURE(Stop());
    QV_PASS_FAILURE(SetPlaybackSpeed(1.0));
    return Play();
}

HRESULT CQVFileContentHandler::SetCurrentChapter(long lIndex)
{
    if (!m_pElementSelectionProvider)
        return E_POINTER;

    CComPtr<IQVPCRTElementSelection> pTitles;
    QV_PASS_FAILURE(m_pElementSelectionProvider->FindElementSelection(QVPC::ElementSelection::Titles, &pTitles));
    const CComQIPtr<IQVPCRTElementSelectionInternal> pTitlesInternal(pTitles);
    // The chapters are fetched as the sub-selection of the current title, so the title at index 0
    // has to be made current first.
    QV_PASS_FAILURE(pTitlesInternal->SetCurrentElementIndex(0));

    CComPtr<IQVPCRTElementSelection> pChapters;
    QV_PASS_FAILURE(pTitlesInternal->GetCurrentElementSubSelection(&pChapters));
    return CComQIPtr<IQVPCRTElementSelectionInternal>(pChapters)->SetCurrentElementIndex(lIndex);
}
