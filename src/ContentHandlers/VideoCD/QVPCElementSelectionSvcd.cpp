/*
 * Answers for the video tracks and the audio streams of a Video CD by calling the navigator
 * filter, which is reached through the lookup. One class serves both, and its methods branch on
 * the selection's name. Next and previous go to the base class unless the video tracks are asked
 * while a menu shows; then they become menu commands. The public step methods take the lock, and
 * the private helpers they call rely on that.
 */
#include "ContentHandlers/VideoCD/QVPCElementSelectionSvcd.h"

#include "ContentHandlerBase/Selection/FilterCall.h"
#include "ContentHandlers/VideoCD/SelectionList.h"
#include "RuntimeLogger/Log.h"

using QVPC::ElementSelection::AudioPrimary;
using QVPC::ElementSelection::VideoTracks;

HRESULT CQVPCElementSelectionProviderSvcd::AddElementSelections(const FilterLookup& lookup)
{
    // Both selections share the one bound lookup. If the video tracks cannot be added, the audio
    // streams are not tried.
    const FilterLookup bound = Bind(lookup);
    QV_PASS_FAILURE(Add<CQVPCElementSelectionSvcd>(VideoTracks, bound));
    return Add<CQVPCElementSelectionSvcd>(AudioPrimary, bound);
}

CQVPCElementSelectionSvcd::CQVPCElementSelectionSvcd(std::wstring_view name, FilterLookup lookup)
    : CQVPCElementSelection(name), m_lookup(std::move(lookup))
{
}

HRESULT CQVPCElementSelectionSvcd::_GetElementCount(long* plCount)
{
    if (IsNamed(VideoTracks))
        return CallFilter(m_lookup, &IVcd20Info::GetTrackCount, plCount);

    // The filter gives the count and the current stream in one call; the stream is dropped here,
    // as the count is in _GetCurrentElementIndex.
    long lCurrent = 0;
    return ReadAudioStreams(plCount, &lCurrent);
}

HRESULT CQVPCElementSelectionSvcd::_GetCurrentElementIndex(long* plIndex)
{
    if (long lCount = 0; !IsNamed(VideoTracks))
        return ReadAudioStreams(&lCount, plIndex);

    // The filter numbers the current track from 1 and elements start at 0, so track 1 becomes
    // index 0. After a failed call plIndex is left unwritten.
    long lTrack = 0;
    QV_PASS_FAILURE(CallFilter(m_lookup, &IVcd20Info::GetCurrentTrack, &lTrack));
    *plIndex = lTrack - 1;
    return S_OK;
}

HRESULT CQVPCElementSelectionSvcd::ReadAudioStreams(long* plCount, long* plCurrent) const
{
    return IsNamed(AudioPrimary) ? CallFilter(m_lookup, &IVcd20Info::GetAudioStreamInfo, plCount, plCurrent)
                                 : E_NOTIMPL;
}

// Takes an index from 0. Video element 0 becomes PlayTrack(2) and element 3 becomes PlayTrack(5),
// while an audio stream's number is passed on unchanged.
HRESULT CQVPCElementSelectionSvcd::_SelectElement(long lNumber)
{
    QV_LOG_INFO(L"_SelectElement ( %d )", lNumber);
    CComPtr<IVcd20Control> pVcd20Control;
    QV_RETURN_IF_FAILED(FindFilterInterface(&pVcd20Control));

    // The disc counts its tracks from 1, and the first one holds the file system.
    if (IsNamed(VideoTracks))
        return QV_LOG_IF_FAILED(pVcd20Control->PlayTrack(lNumber + 1 + 1));
    if (IsNamed(AudioPrimary))
        return QV_LOG_IF_FAILED(pVcd20Control->SelectAudioStream(lNumber));

    QV_LOG_ERROR(L"Cannot select elements other than \"Tracks\"");
    return E_NOTIMPL;
}

STDMETHODIMP CQVPCElementSelectionSvcd::CanSelectNextElement(VARIANT_BOOL* pbCanSelect)
{
    // Held over the menu test and the answer, so that no other step through this selection comes
    // between them.
    const std::scoped_lock lock(m_lock);
    return StepsThroughMenus() ? CanFollowLink(VCD_LINK_NEXT, pbCanSelect)
                               : CQVPCElementSelection::CanSelectNextElement(pbCanSelect);
}

STDMETHODIMP CQVPCElementSelectionSvcd::SelectNextElement()
{
    const std::scoped_lock lock(m_lock);
    return StepsThroughMenus() ? FollowLink(VCD_NEXT_MENU) : CQVPCElementSelection::SelectNextElement();
}

STDMETHODIMP CQVPCElementSelectionSvcd::CanSelectPrevElement(VARIANT_BOOL* pbCanSelect)
{
    const std::scoped_lock lock(m_lock);
    return StepsThroughMenus() ? CanFollowLink(VCD_LINK_PREVIOUS, pbCanSelect)
                               : CQVPCElementSelection::CanSelectPrevElement(pbCanSelect);
}

STDMETHODIMP CQVPCElementSelectionSvcd::SelectPrevElement()
{
    const std::scoped_lock lock(m_lock);
    return StepsThroughMenus() ? FollowLink(VCD_PREVIOUS_MENU) : CQVPCElementSelection::SelectPrevElement();
}

bool CQVPCElementSelectionSvcd::StepsThroughMenus() const
{
    // The name is tested first, so the audio streams step in the usual way even while a menu
    // shows.
    return IsNamed(VideoTracks) && IsInMenu(m_lookup);
}

HRESULT CQVPCElementSelectionSvcd::CanFollowLink(VCD_LINK_FLAGS link, VARIANT_BOOL* pbCanSelect)
{
    QV_PASS_FAILURE(PresetOut(pbCanSelect));
    QV_PASS_FAILURE(RefreshEnabled());

    // Read anew for each question, since another menu can offer other links.
    SelectionList list;
    QV_PASS_FAILURE(ReadSelectionList(m_lookup, list));
    *pbCanSelect = ToVariantBool(list.Has(link));
    return S_OK;
}

HRESULT CQVPCElementSelectionSvcd::FollowLink(VCD_MENU_COMMAND eCommand)
{
    QV_PASS_FAILURE(RefreshEnabled());
    // Whether the link exists is not tested first; the caller gets the filter's own result.
    return CallFilter(m_lookup, &IVcd20Control::ShowMenu, eCommand, 0);
}
