/*
 * Checks the lifetime and identity rules of the COM object helpers, and where the library loader
 * searches. CInner ends its construction in a chosen way and counts its final releases; COuter
 * aggregates a CInner and chains to a base class, so one query can cross three maps. The module's
 * lock count shows throughout how many objects are still alive.
 */
#include "Platform/Com/ClassFactory.h"
#include "Platform/Com/Com.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/ScopedClass.h"

using namespace Support;

namespace
{
// Outlives the objects it counts, so the test sets it back to 0 before each creation.
int g_finalReleases = 0;

class CInner : public CComObjectRootEx<CComMultiThreadModel>, public IPersist
{
public:
    BEGIN_COM_MAP(CInner)
        COM_INTERFACE_ENTRY(IPersist)
    END_COM_MAP()

    explicit CInner(HRESULT hrConstruct = S_OK) : m_hrConstruct(hrConstruct) {}

    HRESULT FinalConstruct()
    {
        // Taking and dropping a reference during construction would bring a count of zero back to
        // zero and delete the object half made, unless the creator guards against it.
        const CComPtr<IPersist> pSelf(this);
        // This failure is thrown, not returned, and CreateComObject is expected to turn it back
        // into the same HRESULT.
        if (m_hrConstruct == E_OUTOFMEMORY)
            throw std::bad_alloc();
        return m_hrConstruct;
    }

    void FinalRelease()
    {
        // The same trap at the other end: this short reference must not set off a second
        // destruction.
        const CComPtr<IPersist> pSelf(this);
        ++g_finalReleases;
    }

    STDMETHODIMP GetClassID(CLSID*) override { return S_FALSE; }

private:
    const HRESULT m_hrConstruct;
};

class COuterBase : public CComObjectRootEx<CComMultiThreadModel>, public ISupportErrorInfo
{
public:
    BEGIN_COM_MAP(COuterBase)
        COM_INTERFACE_ENTRY(ISupportErrorInfo)
    END_COM_MAP()

    STDMETHODIMP InterfaceSupportsErrorInfo(REFIID) override { return S_FALSE; }
};

class COuter : public COuterBase, public IObjectWithSite
{
public:
    // A failure from Refuse ends the query, so IStream answers E_ACCESSDENIED where an interface
    // that is not listed answers E_NOINTERFACE.
    BEGIN_COM_MAP(COuter)
        COM_INTERFACE_ENTRY(IObjectWithSite)
        COM_INTERFACE_ENTRY_FUNC(IID_IStream, Refuse)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IPersist, m_pInner)
        COM_INTERFACE_ENTRY_CHAIN(COuterBase)
    END_COM_MAP()

    HRESULT FinalConstruct() { return CreateAggregatable<CInner>(GetControllingUnknown(), IID_PPV_ARGS(&m_pInner)); }
    // The inner object is let go while the outer one, its controlling unknown, still exists.
    void FinalRelease() { m_pInner.Release(); }

    STDMETHODIMP SetSite(IUnknown*) override { return S_OK; }
    STDMETHODIMP GetSite(REFIID, void**) override { return E_FAIL; }

private:
    HRESULT Refuse(REFIID, void**) { return E_ACCESSDENIED; }

    CComPtr<IUnknown> m_pInner;
};
} // namespace

TEST(ComObject, LivesOnceHoweverItsConstructionEnds)
{
    for (const HRESULT hrConstruct : {S_OK, E_ABORT, E_OUTOFMEMORY})
    {
        g_finalReleases = 0;
        CComPtr<CInner> pObject;
        EXPECT_HR(hrConstruct, CreateComObject(&pObject, hrConstruct));
        EXPECT_EQ(hrConstruct == S_OK, pObject != nullptr);
        EXPECT_EQ(pObject ? 1 : 0, GetModule().GetLockCount());

        pObject.Release();
        // After a failed creation pObject is null and Release does nothing, so the one final
        // release must have come from CreateComObject itself.
        EXPECT_EQ(1, g_finalReleases);
        EXPECT_EQ(0, GetModule().GetLockCount());
    }
}

TEST(ComObject, ChainedAndAggregatedInterfacesShareOneIdentityAndOneLife)
{
    CComPtr<COuter> pOuter = Make<COuter>();
    CComQIPtr<IPersist> pInner(pOuter);
    // The query starts at the inner object, goes to the outer one and ends in the chained base.
    CComQIPtr<ISupportErrorInfo> pChained(pInner);
    ASSERT_TRUE(pInner && pChained);
    EXPECT_TRUE(pChained.IsEqualObject(pInner));

    CComPtr<IStream> pStream;
    CComPtr<IDispatch> pDispatch;
    EXPECT_HR(E_ACCESSDENIED, pInner.QueryInterface(&pStream));
    EXPECT_HR(E_NOINTERFACE, pInner.QueryInterface(&pDispatch));

    pOuter.Release();
    pChained.Release();
    // Two objects are alive, outer and inner, although the inner interface is the last pointer
    // held.
    EXPECT_EQ(2, GetModule().GetLockCount());
    pInner.Release();
    EXPECT_EQ(0, GetModule().GetLockCount());
}

TEST(DynamicLibrary, NeverLooksInTheCurrentDirectory)
{
    const std::filesystem::path planted = TempDir() / L"Planted.dll";
    std::filesystem::copy_file(BinaryDir() / L"PlaybackCompanion.dll", planted);
    std::filesystem::current_path(TempDir());
    // The current directory holds the library and PATH names it as a dot, yet no search may find
    // it.
    SetEnvironmentVariableW(L"PATH", L".;");

    using enum CDynamicLibrary::Search;
    for (const auto search : {System, ApplicationAndSystem, BesideModuleThenPath})
        EXPECT_FALSE(CDynamicLibrary(L"Planted.dll", search));

    // With the full directory added the same file loads, so the refusals above were not due to a
    // broken library.
    SetEnvironmentVariableW(L"PATH", (L".;" + TempDir().native()).c_str());
    EXPECT_TRUE(CDynamicLibrary(L"Planted.dll", BesideModuleThenPath));
}
