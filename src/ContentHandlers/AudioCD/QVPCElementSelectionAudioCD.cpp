#include "ContentHandlers/AudioCD/QVPCElementSelectionAudioCD.h"

#include "ContentHandlerBase/Selection/FilterCall.h"
#include "ContentHandlers/AudioCD/TrackChanges.h"
#include "Outside/AudioCDNavigator.h"
#include "Platform/Filters/Samples.h"

namespace
{
std::wstring DisplayName(const std::wstring& creator, const std::wstring& title)
{
    return creator.empty() && title.empty() ? std::wstring() : creator + L" / " + title;
}
} // namespace

HRESULT CQVPCElementSelectionProviderAudioCD::CreateElementSelectionProviderAudioCD(
    CQVPCElementSelectionProviderAudioCD** ppObj)
{
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_RETURN_IF_NULL_OUT(ppObj);
    *ppObj = nullptr;

    CComPtr<CQVPCElementSelectionProviderAudioCD> pObj;
    QV_RETURN_IF_FAILED_AS("call", "CComUtils::CreateComObject(&pObj)", CreateComObject(&pObj));
    QV_RETURN_IF_FAILED(pObj.CopyTo(ppObj));
    return S_OK;
}

HRESULT CQVPCElementSelectionProviderAudioCD::AddElementSelections(const FilterLookup& lookup,
                                                                   CTrackChanges& trackChanges)
{
    const AudioCDSelectionCallbacks callbacks = {
        .lookup = Bind(lookup),
        .preTrackChange = Bind([&trackChanges] {
            trackChanges.OnPreTrackChanged();
            return S_OK;
        }),
        .postTrackChange = Bind([&trackChanges](HRESULT hrRequest) {
            trackChanges.OnPostTrackChanged(hrRequest);
            return S_OK;
        }),
        .isTrackChangePending = Bind([&trackChanges] { return trackChanges.IsManualChangePending() ? S_OK : S_FALSE; }),
    };
    return Add<CQVPCElementSelectionAudioCD>(QVPC::ElementSelection::AudioTracks, callbacks);
}

CQVPCElementSelectionAudioCD::CQVPCElementSelectionAudioCD(std::wstring_view name, AudioCDSelectionCallbacks callbacks)
    : CQVPCElementSelection(name), m_callbacks(std::move(callbacks))
{
}

HRESULT CQVPCElementSelectionAudioCD::_GetElementCount(long* plCount)
{
    CComPtr<IAudioCDNavigatorStatus> pStatus;
    if (FAILED(m_callbacks.lookup(IID_PPV_ARGS(&pStatus))))
        return S_OK;

    // Every operation comes here first. Next and previous count from the stored index, so it has to follow when the
    // navigator moves on by itself; while the navigator is still on its way to a chosen track, that one counts.
    if (m_callbacks.isTrackChangePending() == S_FALSE)
        m_lCurrentIndex = ReadCurrentTrack();
    return pStatus->GetTrackCount(plCount);
}

HRESULT CQVPCElementSelectionAudioCD::_GetCurrentElementIndex(long* plIndex)
{
    return CallFilter(m_callbacks.lookup, &IAudioCDNavigatorStatus::GetCurrentTrack, plIndex);
}

HRESULT CQVPCElementSelectionAudioCD::_GetDisplayName(BSTR* pbstrText)
{
    const auto pTexts = FindTexts();
    return CopyOut(DisplayName(AlbumText::DiscCreator(pTexts), AlbumText::DiscTitle(pTexts)), pbstrText);
}

HRESULT CQVPCElementSelectionAudioCD::_GetElementName(long lIndex, BSTR* pbstrName)
{
    const auto pTexts = FindTexts();
    return CopyOut(DisplayName(AlbumText::TrackCreator(pTexts, lIndex), AlbumText::TrackTitle(pTexts, lIndex)),
                   pbstrName);
}

HRESULT CQVPCElementSelectionAudioCD::_GetElementDuration(long lIndex, LONGLONG* pllDuration)
{
    long lSeconds = 0;
    QV_PASS_FAILURE(CallFilter(m_callbacks.lookup, &IAudioCDNavigatorStatus::GetTrackDuration, lIndex, &lSeconds));
    *pllDuration = lSeconds * kUnitsPerSecond;
    return S_OK;
}

HRESULT CQVPCElementSelectionAudioCD::_SelectElement(long lIndex)
{
    m_callbacks.preTrackChange();
    const HRESULT hr = CallFilter(m_callbacks.lookup, &IAudioCDNavigatorControl::SelectTrack, lIndex);
    m_callbacks.postTrackChange(hr);
    return hr;
}

STDMETHODIMP CQVPCElementSelectionAudioCD::GetCurrentItemAccessor(BSTR bstrAccessorName, VARIANT* pvarAccessor)
{
    return HandOutMetaDataAccessor(bstrAccessorName, pvarAccessor, [this](IQVDSMetaData** ppMetaData) {
        return CreateCurrentTrackMetaData(ppMetaData);
    });
}

HRESULT CQVPCElementSelectionAudioCD::CreateCurrentTrackMetaData(IQVDSMetaData** ppMetaData)
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(Refresh());
    QV_PASS_FAILURE(CreateEmptyMetaData(ppMetaData));

    const long lTrack = ReadCurrentTrack();
    const auto pTexts = FindTexts();
    return WriteTrackMetaData({.album = AlbumText::DiscTitle(pTexts),
                               .title = AlbumText::TrackTitle(pTexts, lTrack),
                               .creator = AlbumText::TrackCreator(pTexts, lTrack),
                               .number = lTrack},
                              *ppMetaData);
}

long CQVPCElementSelectionAudioCD::ReadCurrentTrack()
{
    long lTrack = -1;
    return SUCCEEDED(_GetCurrentElementIndex(&lTrack)) ? lTrack : m_lCurrentIndex;
}

CComPtr<IAudioCDNavigatorText> CQVPCElementSelectionAudioCD::FindTexts() const
{
    CComPtr<IAudioCDNavigatorText> pTexts;
    m_callbacks.lookup(IID_PPV_ARGS(&pTexts));
    return pTexts;
}
