#include "ContentHandlers/Dvd/Selection/DvdTitles.h"

HRESULT CDvdTitles::CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount)
{
    ULONG ulVolumes = 0;
    ULONG ulVolume = 0;
    DVD_DISC_SIDE eSide = DVD_SIDE_A;
    return pDvdInfo2->GetDVDVolumeInfo(&ulVolumes, &ulVolume, &eSide, &ulCount);
}

HRESULT CDvdTitles::CanSelect(long, VARIANT_BOOL* pbCanSelect)
{
    *pbCanSelect = ToVariantBool(IsValidUserOperation(UOP_FLAG_Play_Title));
    return S_OK;
}

// A disc that prohibits one way to the start of a title often allows another.
HRESULT CDvdTitles::_SelectElement(long lIndex)
{
    const ULONG ulTitle = lIndex + 1;
    HRESULT hr = m_navigator.Command(&IDvdControl2::PlayTitle, ulTitle);
    if (FAILED(hr))
        hr = m_navigator.Command(&IDvdControl2::PlayChapterInTitle, ulTitle, 1);
    if (DVD_HMSF_TIMECODE start{}; FAILED(hr))
        hr = m_navigator.Command(&IDvdControl2::PlayAtTimeInTitle, ulTitle, &start);
    return hr;
}

HRESULT CDvdTitles::_GetElementSubSelection(long lIndex, IUnknown** ppSubSelection)
{
    return CreateComObjectAs<CDvdChapters>(ppSubSelection, QVPC::ElementSelection::Chapters, m_navigator, this, lIndex);
}

HRESULT CDvdChapters::CountElements(IDvdInfo2* pDvdInfo2, ULONG& ulCount)
{
    return pDvdInfo2->GetNumberOfChapters(TitleNumber(), &ulCount);
}

HRESULT CDvdChapters::_GetCurrentElementIndex(long* plIndex)
{
    constexpr ULONG kNoChapter = 0xFFFFFFFF;
    DVD_PLAYBACK_LOCATION2 location{};
    QV_PASS_FAILURE(m_navigator.Call(&IDvdInfo2::GetCurrentLocation, &location));
    const bool bPlaysChapter = location.TitleNum == TitleNumber() && location.ChapterNum != kNoChapter;
    *plIndex = bPlaysChapter ? std::max<long>(location.ChapterNum - 1, 0) : -1;
    return S_OK;
}

HRESULT CDvdChapters::CanSelect(long, VARIANT_BOOL* pbCanSelect)
{
    *pbCanSelect = ToVariantBool(IsValidUserOperation(UOP_FLAG_Play_Chapter | UOP_FLAG_Play_Chapter_Or_AtTime));
    return S_OK;
}

HRESULT CDvdChapters::_SelectElement(long lIndex)
{
    if (!m_pParent)
        return E_POINTER;
    long lCurrentTitle = -1;
    m_pParent->GetCurrentElement(&lCurrentTitle);
    return lCurrentTitle == m_lParentElementIndex
               ? m_navigator.Command(&IDvdControl2::PlayChapter, lIndex + 1)
               : m_navigator.Command(&IDvdControl2::PlayChapterInTitle, TitleNumber(), lIndex + 1);
}

HRESULT CDvdChapters::CanSelectNeighbour(Step eStep, VARIANT_BOOL* pbCanSelect)
{
    *pbCanSelect = ToVariantBool(
        IsValidUserOperation(eStep == Step::Next ? UOP_FLAG_PlayNext_Chapter : UOP_FLAG_PlayPrev_Or_Replay_Chapter));
    return S_OK;
}

// The disc decides what lies beyond the first and the last chapter.
HRESULT CDvdChapters::SelectNeighbour(Step eStep)
{
    const bool bNext = eStep == Step::Next;
    QV_PASS_FAILURE(m_navigator.Command(bNext ? &IDvdControl2::PlayNextChapter : &IDvdControl2::PlayPrevChapter));
    const long lIndex = m_lCurrentIndex + (bNext ? 1 : -1);
    m_lCurrentIndex = Contains(lIndex) ? lIndex : -1;
    return S_OK;
}
