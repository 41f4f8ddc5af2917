/*
 * Answers chapter, audio and subpicture queries from public fields that a test fills in, and turns
 * a chapter request into a seek on the filter graph. Chapter numbers count from 1, stream numbers
 * from 0. The graph is looked up through the inner splitter whenever it is needed, so seeking and
 * chapter events depend on that splitter having joined one. Optional languages and attributes pass
 * through one helper, which answers E_FAIL for an absent value.
 */
#include "Support/FakeChapterSplitter.h"

#include <dvdevcod.h>

namespace Support
{
namespace
{
// On an absent value pOut is left untouched.
template <class T>
HRESULT Give(const std::optional<T>& value, T* pOut)
{
    return value ? (*pOut = *value, S_OK) : E_FAIL;
}
} // namespace

HRESULT FakeChapterSplitter::QueryWideInfo(REFIID, void** ppv)
{
    if (!hasWideNames)
        return E_NOINTERFACE;
    *ppv = CComPtr<IMediaNavigationInfo2>(this).Detach();
    return S_OK;
}

CComPtr<IFilterGraph> FakeChapterSplitter::Graph()
{
    FILTER_INFO info = {};
    CComQIPtr<IBaseFilter>(m_pInner)->QueryFilterInfo(&info);
    CComPtr<IFilterGraph> pGraph;
    // QueryFilterInfo has already added a reference to the graph, so Attach takes it over without
    // adding another.
    pGraph.Attach(info.pGraph);
    return pGraph;
}

void FakeChapterSplitter::AnnounceChapter(long lChapter)
{
    CComQIPtr<IMediaEventSink>(Graph())->Notify(EC_DVD_CHAPTER_START, lChapter, 0);
}

STDMETHODIMP FakeChapterSplitter::PlayChapter(long lChapter)
{
    const CComQIPtr<IMediaSeeking> pSeeking(Graph());
    if (!pSeeking)
        return VFW_E_NOT_IN_GRAPH;

    // Chapter 2 reads chapters[1], whose default start of 8,000,000 is 0.8 seconds in
    // 100-nanosecond units.
    LONGLONG start = chapters.at(lChapter - 1).start;
    const HRESULT hr = pSeeking->SetPositions(&start, AM_SEEKING_AbsolutePositioning, nullptr, 0);
    AnnounceChapter(lChapter);
    return hr;
}

STDMETHODIMP FakeChapterSplitter::GetChapterCount(long* plCount)
{
    *plCount = std::ssize(chapters);
    return S_OK;
}

STDMETHODIMP FakeChapterSplitter::GetChapterName(long lChapter, char* pszName, long* plLength)
{
    const std::string& name = chapters.at(lChapter - 1).name;
    // A null buffer asks for the length alone. Otherwise *plLength is the room on entry and the
    // full length on return: "Middle" with room for 3 copies "Mid", without a terminator, and
    // reports 6.
    if (pszName)
        name.copy(pszName, *plLength);
    *plLength = claimedNameLength.value_or(name.size());
    return S_OK;
}

STDMETHODIMP FakeChapterSplitter::GetChapterName(long lChapter, BSTR* pbstrName)
{
    const std::string& name = chapters.at(lChapter - 1).name;
    return CComBSTR(std::wstring(name.begin(), name.end())).CopyTo(pbstrName);
}

STDMETHODIMP FakeChapterSplitter::GetCurrentAudio(long* plCount, long* plCurrent)
{
    if (!canCountAudio)
        return E_FAIL;
    *plCount = std::ssize(audio);
    *plCurrent = currentAudio;
    return S_OK;
}

STDMETHODIMP FakeChapterSplitter::GetAudioLanguage(long lStream, LCID* pLcid)
{
    return lStream < std::ssize(audio) ? Give(audio[lStream].language, pLcid) : E_INVALIDARG;
}

STDMETHODIMP FakeChapterSplitter::GetAudioAttributes(long lStream, DVD_AudioAttributes* pAttributes)
{
    return lStream < std::ssize(audio) ? Give(audio[lStream].attributes, pAttributes) : E_INVALIDARG;
}

STDMETHODIMP FakeChapterSplitter::GetCurrentSubpicture(long* plCount, long* plCurrent, BOOL* pbDisabled)
{
    *plCount = std::ssize(subpictures);
    *plCurrent = currentSubpicture;
    *pbDisabled = !subpicturesShown;
    return S_OK;
}

STDMETHODIMP FakeChapterSplitter::GetSubpictureLanguage(long lStream, LCID* pLcid)
{
    return Give(subpictures.at(lStream).language, pLcid);
}

STDMETHODIMP FakeChapterSplitter::GetSubpictureAttributes(long lStream, DVD_SubpictureAttributes* pAttributes)
{
    return Give(subpictures.at(lStream).attributes, pAttributes);
}
} // namespace Support
