/*
 * Sets up and tears down the TV handler, and collects the parental levels of the current programme
 * for the host. Set-up goes from the base class through the interface lists and the server's event
 * thread to the element selections. The advisory callback is swapped and copied under
 * m_referencesLock, but used outside it through a counted pointer. Shutdown takes the callback out
 * of use; FinalRelease repeats that, ends the event thread and drops the remaining references.
 */
#include "ContentHandlers/TVStream/QVPCTVStreamContentHandler.h"

#include "ContentHandlerBase/OutputInterfaces.h"
#include "ContentHandlers/TVStream/ParentalLevelValues.h"
#include "ContentHandlers/TVStream/QVPCElementSelectionTv.h"
#include "ContentHandlers/TVStream/TvRatings.h"
#include "Public/ClosedCaptionControl.h"
#include "Public/CodecInfo.h"
#include "Public/SurfaceRendering.h"
#include "RuntimeLogger/Log.h"

namespace
{
// Stops at the first value that cannot be read, but keeps those before it: with four values and a
// failure at index 2, ratings holds those of 0 and 1.
HRESULT ReadAdvisory(IContentAdvisory* pContentAdvisory, CTvRatings& ratings)
{
    long lCount = 0;
    QV_RETURN_IF_FAILED(pContentAdvisory->get_ValueCount(&lCount));
    for (long l = 0; l < lCount; ++l)
    {
        CComPtr<IContentAdvisoryValue> pContentAdvisoryValue;
        long lDimension = 0;
        long lValue = 0;
        QV_RETURN_IF_FAILED(pContentAdvisory->get_Value(l, &pContentAdvisoryValue));
        QV_RETURN_IF_FAILED(pContentAdvisoryValue->get_DimensionIndex(&lDimension));
        QV_RETURN_IF_FAILED(pContentAdvisoryValue->get_RatingValue(&lValue));
        ratings.Set(lDimension, lValue);
    }
    return S_OK;
}

// What cannot be read counts as not reported. Under the callback's lock, so that all comes from one moment.
CTvRatings ReadRatings(CContentAdvisoryCallback* pContentAdvisoryCallback)
{
    const CContentAdvisoryCallback::ObjectLock lock(pContentAdvisoryCallback);
    CTvRatings ratings;
    CComPtr<IContentAdvisory> pContentAdvisory;
    QV_LOG_IF_FAILED_AS("call", "m_pContentAdvisoryCallback->GetContentAdvisory(&pContentAdvisory)",
                        pContentAdvisoryCallback->GetContentAdvisory(&pContentAdvisory));
    if (pContentAdvisory)
        ReadAdvisory(pContentAdvisory, ratings); // What could be read stands.

    // Zero is what AddCaptionAdvisory gets for a type or flags that the callback fails to write.
    long lType = 0;
    long lFlags = 0;
    QV_LOG_IF_FAILED_AS("call", "m_pContentAdvisoryCallback->GetType(&eType)",
                        pContentAdvisoryCallback->GetType(&lType));
    QV_LOG_IF_FAILED_AS("call", "m_pContentAdvisoryCallback->GetFlags(&eFlags)",
                        pContentAdvisoryCallback->GetFlags(&lFlags));
    ratings.AddCaptionAdvisory(lType, lFlags);
    return ratings;
}
} // namespace

STDMETHODIMP CQVPCTVStreamContentHandler::InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget)
try
{
    // The base class goes first, because DeclareInterfaces reads the inherited m_bIsMediaTarget3D
    // and adds to inherited lists. A failure in a later step does not undo the earlier ones here;
    // a started event thread runs until FinalRelease stops it.
    QV_PASS_FAILURE(CQVPCContentHandlerDirectShowBase::InitializeContentHandler(pSource, pTarget));
    DeclareInterfaces();
    QV_PASS_FAILURE(m_serverEvents.Start());
    return CreateElementSelections();
}
QV_CATCH_RETURN()

void CQVPCTVStreamContentHandler::DeclareInterfaces()
{
    if (m_bIsMediaTarget3D)
        ReplaceWindowBySurfaceInterfaces(*this);

    AddSetupInterface(IID_IQVPCSetupEventQueue);
    for (const IID& iid :
         {IID_IQVPCRTPerformanceData, IID_IQVPCRTPlayback, IID_IQVPCRTSeeking, IID_IQVPCRTPlaybackSpeed,
          IID_IQVPCRTTvChannelStream, IID_IQVPCRTTvParentalLevel, IID_IQVPCRTTeletextControl})
        AddRuntimeControlInterface(iid);

    // One creator serves both identifiers, so its object has to answer for both interfaces. The
    // creators hold a plain pointer to the handler and must not be called after its end.
    for (const IID& iid : {IID_IQVPCRTAudioCodecInfo, IID_IQVPCRTAudioCodecAvailabilityInfo})
        AddRuntimeControlInterfaceCreator(iid, [this](IUnknown** pp) { return CreateAudioCodecInfoInterface(pp); });
    AddRuntimeControlInterfaceCreator(IID_IQVPCRTVideoCodecInfo,
                                      [this](IUnknown** pp) { return CreateVideoCodecInfoInterface(pp); });
    AddRuntimeControlInterfaceCreator(IID_IQVPCRTClosedCaptionControl,
                                      [this](IUnknown** pp) { return CreateClosedCaptionControl(pp); });
    AddElementSelectionInterfaces({IID_IQVPCRTElementSelectionProvider, IID_IQVPCRTAudioStreamSelect});
}

HRESULT CQVPCTVStreamContentHandler::CreateElementSelections()
{
    CComPtr<CQVPCElementSelectionProviderTv> pProvider;
    QV_RETURN_IF_FAILED(CreateComObject(&pProvider));
    // Both functions capture the handler without a reference. A counted one would close a circle,
    // as the handler holds the provider, and neither would ever be freed.
    QV_RETURN_IF_FAILED(pProvider->AddElementSelections(
        [this](REFIID iid, void** ppInterface) { return FindFilterInterface2(iid, ppInterface); },
        [this](IQVTVChannelStream** ppStream) { return GetCurrentChannelStream(ppStream); }));
    // Stored only when complete, so a failure above leaves the member as it was.
    m_pElementSelectionProvider = pProvider;
    return S_OK;
}

STDMETHODIMP CQVPCTVStreamContentHandler::Shutdown()
{
    // Taking the callback out makes this step run once: a second Shutdown, such as that from
    // FinalRelease, finds null and goes straight to the base class. The step comes before the base
    // class's Shutdown because it has to find the advisory filter.
    if (const CComPtr<CContentAdvisoryCallback> pCallback = ReplaceAdvisoryCallback(nullptr))
        StopWatchingCaptionAdvisories(pCallback);
    return QV_LOG_IF_FAILED_AS("call", "__super::Shutdown()", CQVPCContentHandlerDirectShowBase::Shutdown());
}

void CQVPCTVStreamContentHandler::FinalRelease()
{
    // Covers a host that released the handler without a Shutdown.
    Shutdown();
    // The event thread calls the handler through a plain reference, so it must have ended before
    // the members and the base class go.
    m_serverEvents.Stop();
    m_pEventSubscription.Release();
    m_pTVChannelStream.Release();
    CQVPCContentHandlerDirectShowBase::FinalRelease();
}

HRESULT CQVPCTVStreamContentHandler::StopWatchingCaptionAdvisories(CContentAdvisoryCallback* pContentAdvisoryCallback)
{
    CComPtr<IKyClosedCaptionContentAdvisory> pClosedCaptionContentAdvisory;
    // Without a filter that offers the interface there is nothing to unregister from. Shutdown
    // ignores the result and goes on.
    QV_RETURN_IF_FAILED(FindFilterInterface(&pClosedCaptionContentAdvisory));
    CComPtr<IKyClosedCaptionContentAdvisoryCallback> pCallback;
    QV_RETURN_IF_FAILED_AS("call", "m_pContentAdvisoryCallback.QueryInterface(&pCallback)",
                           pContentAdvisoryCallback->QueryInterface(IID_PPV_ARGS(&pCallback)));
    return QV_LOG_IF_FAILED(pClosedCaptionContentAdvisory->RemoveCallback(pCallback));
}

CComPtr<CContentAdvisoryCallback> CQVPCTVStreamContentHandler::CurrentAdvisoryCallback()
{
    // The copy takes its own reference under the lock, so the callback outlives a
    // ReplaceAdvisoryCallback that comes right after. The result may be null.
    const std::scoped_lock lock(m_referencesLock);
    return m_pContentAdvisoryCallback;
}

CComPtr<CContentAdvisoryCallback> CQVPCTVStreamContentHandler::ReplaceAdvisoryCallback(
    CContentAdvisoryCallback* pCallback)
{
    std::unique_lock lock(m_referencesLock);
    CComPtr<CContentAdvisoryCallback> pFormer = std::exchange(m_pContentAdvisoryCallback, pCallback);
    // Detach runs without the lock. Should it have to wait for a call in progress, that call can
    // still get m_referencesLock.
    lock.unlock();

    if (pFormer)
        pFormer->Detach();
    return pFormer;
}

STDMETHODIMP CQVPCTVStreamContentHandler::GetTvParentalLevelValues(IQVPCTvParentalLevelValues** ppParentalLevelValues)
try
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(ppParentalLevelValues);
    *ppParentalLevelValues = nullptr;
    const CComPtr<CContentAdvisoryCallback> pContentAdvisoryCallback = CurrentAdvisoryCallback();
    // There is no callback before one is set and after Shutdown. The call then ends here, with the
    // output already null.
    QV_RETURN_IF_NULL(pContentAdvisoryCallback);

    CComPtr<CParentalLevelValues> pParentalLevelValues;
    QV_RETURN_IF_FAILED_AS("call", "CComUtils::CreateComObject(&pParentalLevelValues)",
                           CreateComObject(&pParentalLevelValues));

    CComPtr<IRatingRegionTable> pRatingRegionTable;
    // The region table is required: if it or the name cannot be read, the host gets no levels
    // either.
    QV_RETURN_IF_FAILED(FindFilterInterface(&pRatingRegionTable));
    CComBSTR bstrRegion;
    QV_RETURN_IF_FAILED(pRatingRegionTable->get_RatingRegionName(&bstrRegion));
    // An empty name is no failure. It is held back because SetRegion would refuse it with
    // E_INVALIDARG and so end the whole call.
    if (bstrRegion.Length() > 0)
        QV_RETURN_IF_FAILED(pParentalLevelValues->SetRegion(bstrRegion));

    for (const ParentalLevel& level : ReadRatings(pContentAdvisoryCallback).Levels())
    {
        CComBSTR bstrDimension(level.pszDimension);
        CComBSTR bstrValue(level.pszValue);
        // AddValue refuses empty texts, so each level needs both a dimension and a value. On a
        // failure the partly filled object is released and the host never sees it.
        QV_RETURN_IF_FAILED(pParentalLevelValues->AddValue(bstrDimension, bstrValue));
    }
    // Gives the host a reference of its own; that of the local pointer ends with the method.
    return hr = QV_LOG_IF_FAILED(pParentalLevelValues.QueryInterface(ppParentalLevelValues));
}
QV_CATCH_RETURN()
