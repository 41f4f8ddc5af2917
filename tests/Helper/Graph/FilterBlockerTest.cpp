#include "../GraphFixture.h"

#include "Helper/Graph/DirectShowFilterBlocker.h"
#include "Outside/AudioFilters.h"
#include "Support/Media.h"

namespace
{
// Runs alone because it registers filters.
class FilterBlockerExclusive : public GraphFixture
{
protected:
    void SetUp() override
    {
        ASSERT_OK(CQVDirectShowFilterBlocker::CreateFilterBlocker(&m_pBlocker));
        ASSERT_OK(m_pMapper.CoCreateInstance(CLSID_FilterMapper2));
    }

    void TearDown() override
    {
        for (const CLSID& clsid : m_registered)
            m_pMapper->UnregisterFilter(nullptr, nullptr, clsid);
    }

    // A filter that takes any stream, and that the graph prefers to all others.
    CComPtr<IMoniker> Register(REFCLSID clsid, LPCWSTR pszName)
    {
        const REGPINTYPES type{&MEDIATYPE_Stream, &GUID_NULL};
        const REGFILTERPINS2 pin{0, 1, 1, &type, 0, nullptr, nullptr};
        REGFILTER2 filter{};
        filter.dwVersion = 2;
        filter.dwMerit = MERIT_PREFERRED * 2;
        filter.cPins2 = 1;
        filter.rgPins2 = &pin;

        CComPtr<IMoniker> pMoniker;
        m_registered.push_back(clsid);
        EXPECT_OK(m_pMapper->RegisterFilter(clsid, pszName, &pMoniker, nullptr, nullptr, &filter));
        return pMoniker;
    }

    static CComPtr<IUnknown> SiteOf(IGraphBuilder* pGraph)
    {
        CComPtr<IUnknown> pSite;
        CComQIPtr<IObjectWithSite>(pGraph)->GetSite(IID_PPV_ARGS(&pSite));
        return pSite;
    }

    static constexpr CLSID kBlocked = {0xE1F1A0B8, 0xBEEE, 0x490D, {0xBA, 0x7C, 0x06, 0x6C, 0x40, 0xB5, 0xE2, 0xB9}};

    CComPtr<CQVDSFBlockerBase> m_pBlocker;
    CComPtr<IFilterMapper2> m_pMapper;
    std::vector<CLSID> m_registered;
};

TEST_F(FilterBlockerExclusive, RefusesByClassAndByExactName)
{
    EXPECT_HR(E_FAIL, m_pBlocker->SelectedFilter(Register(kBlocked, L"Some Decoder")));
    EXPECT_HR(E_FAIL, m_pBlocker->SelectedFilter(Register(IID_IPin, L"InterVideo Video Decoder")));
    EXPECT_HR(S_OK, m_pBlocker->SelectedFilter(Register(IID_IPin, L"intervideo video decoder")));
    // One byte away from a blocked class.
    EXPECT_HR(S_OK, m_pBlocker->SelectedFilter(Register(CLSID_KyAudioDecoder, L"Zolt Audio Decoder")));
    EXPECT_HR(S_OK, m_pBlocker->SelectedFilter(nullptr));
}

TEST_F(FilterBlockerExclusive, GraphNeverCreatesABlockedFilterWhileAttached)
{
    int creations = 0;
    Register(kBlocked, L"Greedy");
    const Support::ScopedClass greedy(kBlocked, [&]() -> CComPtr<IUnknown> { return ++creations, nullptr; });
    const std::wstring file = Support::MediaFile(L"tone.wav");

    ASSERT_OK(m_pBlocker->AttachToGraph(m_pGraph));
    ASSERT_OK(m_pGraph->RenderFile(file.c_str(), nullptr));
    EXPECT_EQ(creations, 0);

    ASSERT_OK(m_pBlocker->DetachFromGraph());
    ASSERT_OK(DirectShowHelper::ClearGraph(m_pGraph));
    ASSERT_OK(m_pGraph->RenderFile(file.c_str(), nullptr));
    EXPECT_GT(creations, 0);
}

TEST_F(FilterBlockerExclusive, DetachesOnlyItself)
{
    CComPtr<IGraphBuilder> pOtherGraph;
    ASSERT_OK(pOtherGraph.CoCreateInstance(CLSID_FilterGraph));
    ASSERT_OK(m_pBlocker->AttachToGraph(pOtherGraph));
    ASSERT_OK(m_pBlocker->AttachToGraph(m_pGraph));
    EXPECT_FALSE(CComQIPtr<IAMGraphBuilderCallback>(SiteOf(pOtherGraph)));
    EXPECT_TRUE(SiteOf(m_pGraph).IsEqualObject(m_pBlocker));

    ASSERT_OK(CComQIPtr<IObjectWithSite>(m_pGraph)->SetSite(m_pMapper));
    EXPECT_HR(S_OK, m_pBlocker->DetachFromGraph());
    EXPECT_HR(S_OK, m_pBlocker->DetachFromGraph());
    EXPECT_TRUE(SiteOf(m_pGraph).IsEqualObject(m_pMapper));
}
} // namespace
