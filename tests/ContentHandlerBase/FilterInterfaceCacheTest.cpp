/*
 * Checks a cache that finds COM interfaces among DirectShow filters and remembers what it found
 * and what it missed. The cache reaches the graph through a callback that copies m_pGraph at the
 * time of the call, so each test steers a search by creating, filling or releasing that pointer.
 * One test hands over a filter list instead, which takes the place of the graph until Clear.
 */
#include "ContentHandlerBase/FilterInterfaceCache.h"

#include "Helper/DirectShowHelper.h"
#include "Support/Expect.h"

namespace
{
class FilterInterfaceCache : public testing::Test
{
protected:
    void AddAudioRenderer()
    {
        CComPtr<IBaseFilter> pRenderer;
        ASSERT_OK(DirectShowHelper::AddFilterByCLSID(m_pGraph, CLSID_DSoundRender, nullptr, &pRenderer));
    }

    CComPtr<IGraphBuilder> m_pGraph;
    CFilterInterfaceCache m_cache{[this](IGraphBuilder** ppGraph) { return m_pGraph.CopyTo(ppGraph); }};
};
} // namespace

TEST_F(FilterInterfaceCache, RemembersHitsAndMissesButNotAMissingGraph)
{
    CComPtr<IBasicAudio> pAudio;
    // With no graph the search fails, but this is not stored as a miss: the same interface is
    // found further down.
    EXPECT_HR(E_POINTER, m_cache.FindFilterInterface(&pAudio));
    ASSERT_OK(m_pGraph.CoCreateInstance(CLSID_FilterGraph));
    EXPECT_HR(E_NOINTERFACE, m_cache.TestFilterInterface(IID_IAMDirectSound));

    AddAudioRenderer();
    // The graph now has a renderer, yet the earlier miss still answers. It takes Clear to make the
    // cache search again.
    EXPECT_HR(E_NOINTERFACE, m_cache.TestFilterInterface(IID_IAMDirectSound));
    EXPECT_HR(E_NOINTERFACE, m_cache.GetInterfaceFromCache(&pAudio));
    EXPECT_OK(m_cache.FindFilterInterface(&pAudio));
    EXPECT_OK(m_cache.GetInterfaceFromCache(&pAudio));

    m_cache.Clear();
    EXPECT_HR(E_NOINTERFACE, m_cache.GetInterfaceFromCache(&pAudio));
    EXPECT_OK(m_cache.TestFilterInterface(IID_IAMDirectSound));
}

TEST_F(FilterInterfaceCache, ASnapshotUndoesWhatATrialStored)
{
    CComPtr<IGraphBuilder> pFirst, pSecond, pFound;
    ASSERT_OK(pFirst.CoCreateInstance(CLSID_FilterGraph));
    ASSERT_OK(pSecond.CoCreateInstance(CLSID_FilterGraph));

    m_cache.PushSnapshot();
    m_cache.SetInterface(pFirst.Get());
    m_cache.RestoreSnapshot();
    EXPECT_HR(E_NOINTERFACE, m_cache.GetInterfaceFromCache(&pFound));

    m_cache.PushSnapshot();
    m_cache.SetInterface(pSecond.Get());
    // The first stored pointer wins, so pFirst does not replace pSecond. Dropping the snapshot
    // leaves the next RestoreSnapshot nothing to undo.
    m_cache.SetInterface(pFirst.Get());
    m_cache.DropSnapshot();
    m_cache.RestoreSnapshot();
    EXPECT_OK(m_cache.GetInterfaceFromCache(&pFound));
    EXPECT_EQ(pSecond.Get(), pFound.Get());
}

TEST_F(FilterInterfaceCache, GivenTheFiltersItSearchesThemAndNotTheGraph)
{
    ASSERT_OK(m_pGraph.CoCreateInstance(CLSID_FilterGraph));
    AddAudioRenderer();
    std::vector<CComPtr<IBaseFilter>> filters;
    ASSERT_HR(S_FALSE, DirectShowHelper::ListGraphFilters(m_pGraph, filters));
    m_cache.SetFilters(filters);
    // This second renderer joins the graph after the list was taken, so it must not appear in
    // kept.
    AddAudioRenderer();
    m_pGraph.Release(); // A search that asked for the graph would now fail with E_POINTER.

    CComPtr<IBasicAudio> pAudio;
    EXPECT_OK(m_cache.FindFilterInterface(&pAudio));
    EXPECT_HR(E_NOINTERFACE, m_cache.TestFilterInterface(IID_IVideoWindow));
    std::vector<CComPtr<IBaseFilter>> kept;
    EXPECT_TRUE(m_cache.GetFilters(kept));
    EXPECT_EQ(filters, kept);

    m_cache.Clear();
    m_cache.WaitForSearches();
    EXPECT_FALSE(m_cache.GetFilters(kept));
    EXPECT_TRUE(kept.empty());
    // Clear dropped both the filters and the remembered miss, so the search turns to the graph
    // again and finds none.
    EXPECT_HR(E_POINTER, m_cache.TestFilterInterface(IID_IVideoWindow));
}
