#include "../GraphFixture.h"

#include "Helper/Graph/DirectShowFilterBlocker.h"
#include "Outside/AudioFilters.h"
#include "Support/LoggingHost.h"
#include "Support/Media.h"
#include "Support/RecordingGraph.h"

namespace
{
// A filter's moniker whose "CLSID" is an object, which no text can be made of.
class CUnreadableMoniker : public CComObjectRootEx<>, public IMoniker, public IPropertyBag
{
public:
    BEGIN_COM_MAP(CUnreadableMoniker)
        COM_INTERFACE_ENTRY(IMoniker)
        COM_INTERFACE_ENTRY(IPropertyBag)
    END_COM_MAP()

    STDMETHODIMP BindToStorage(IBindCtx*, IMoniker*, REFIID iid, void** ppv) override
    {
        return QueryInterface(iid, ppv);
    }
    STDMETHODIMP Read(LPCOLESTR, VARIANT* pValue, IErrorLog*) override
    {
        return CComVariant(static_cast<IMoniker*>(this)).Detach(pValue);
    }
    STDMETHODIMP Write(LPCOLESTR, VARIANT*) override { return E_NOTIMPL; }

    STDMETHODIMP GetClassID(CLSID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsDirty() override { return E_NOTIMPL; }
    STDMETHODIMP Load(IStream*) override { return E_NOTIMPL; }
    STDMETHODIMP Save(IStream*, BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP GetSizeMax(ULARGE_INTEGER*) override { return E_NOTIMPL; }
    STDMETHODIMP BindToObject(IBindCtx*, IMoniker*, REFIID, void**) override { return E_NOTIMPL; }
    STDMETHODIMP Reduce(IBindCtx*, DWORD, IMoniker**, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP ComposeWith(IMoniker*, BOOL, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP Enum(BOOL, IEnumMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP IsEqual(IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP Hash(DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP IsRunning(IBindCtx*, IMoniker*, IMoniker*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeOfLastChange(IBindCtx*, IMoniker*, FILETIME*) override { return E_NOTIMPL; }
    STDMETHODIMP Inverse(IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP CommonPrefixWith(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP RelativePathTo(IMoniker*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP GetDisplayName(IBindCtx*, IMoniker*, LPOLESTR*) override { return E_NOTIMPL; }
    STDMETHODIMP ParseDisplayName(IBindCtx*, IMoniker*, LPOLESTR, ULONG*, IMoniker**) override { return E_NOTIMPL; }
    STDMETHODIMP IsSystemMoniker(DWORD*) override { return E_NOTIMPL; }
};

// The system's graph, whose site takes the blocker and then refuses to let it go.
class CClingingGraph : public WithInterfaces<Support::RecordingGraph, IObjectWithSite>
{
public:
    STDMETHODIMP SetSite(IUnknown* pSite) override
    {
        if (m_pSite)
            return E_ACCESSDENIED;
        m_pSite = pSite;
        return S_OK;
    }
    STDMETHODIMP GetSite(REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        return m_pSite ? m_pSite->QueryInterface(iid, ppv) : E_FAIL;
    }

private:
    CComPtr<IUnknown> m_pSite;
};

// Runs alone because it registers filters, and announces a logging host to the whole machine.
class FilterBlockerExclusive : public GraphFixture, protected Support::LogCapture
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

TEST_F(FilterBlockerExclusive, FailuresAreLoggedWithTheirCalls)
{
    using testing::ElementsAre;
    using testing::EndsWith;
    EXPECT_THAT(MessagesOf([&] { EXPECT_HR(S_OK, m_pBlocker->SelectedFilter(Support::Make<CUnreadableMoniker>())); }),
                ElementsAre(EndsWith("from call CComUtils::VariantCopyTo(vClsid, strClsid.RefBSTR())"),
                            "Filter selected: {00000000-0000-0000-0000-000000000000}, <null>"));

    const CComPtr<CClingingGraph> pGraph = new CClingingGraph;
    ASSERT_OK(m_pBlocker->AttachToGraph(CComQIPtr<IGraphBuilder>(pGraph->GetUnknown())));
    EXPECT_THAT(MessagesOf([&] { EXPECT_HR(E_ACCESSDENIED, m_pBlocker->DetachFromGraph()); }),
                ElementsAre(EndsWith("from call pObjectWithSite->SetSite(NULL)")));
}
} // namespace
