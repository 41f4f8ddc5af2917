/*
 * Registers a class factory with COM, so that a creation request for the class id ends in the
 * test's maker function. The constructor registers the factory, each request calls the maker once,
 * and the destructor revokes the registration.
 */
#include "Support/ScopedClass.h"

#include "Support/Expect.h"

namespace Support
{
namespace
{
class CMakerFactory : public CComObjectRootEx<CComMultiThreadModel>, public IClassFactory
{
public:
    BEGIN_COM_MAP(CMakerFactory)
        COM_INTERFACE_ENTRY(IClassFactory)
    END_COM_MAP()

    explicit CMakerFactory(ScopedClass::Maker make) : m_make(std::move(make)) {}

    STDMETHODIMP CreateInstance(IUnknown* pOuter, REFIID iid, void** ppv) override
    {
        *ppv = nullptr;
        if (pOuter)
            return CLASS_E_NOAGGREGATION;
        const CComPtr<IUnknown> pObject = m_make();
        // The local pointer drops its reference on return; the caller keeps the one from
        // QueryInterface.
        return pObject ? pObject->QueryInterface(iid, ppv) : REGDB_E_CLASSNOTREG;
    }

    STDMETHODIMP LockServer(BOOL) override { return S_OK; }

private:
    const ScopedClass::Maker m_make;
};
} // namespace

ScopedClass::ScopedClass(REFCLSID clsid, Maker make)
{
    EXPECT_OK(CoRegisterClassObject(clsid, Make<CMakerFactory>(std::move(make)), CLSCTX_INPROC_SERVER,
                                    REGCLS_MULTIPLEUSE, &m_dwCookie));
}

// The lambda holds a reference, so the object lives at least as long as the factory.
ScopedClass::ScopedClass(REFCLSID clsid, IUnknown* pObject)
    : ScopedClass(clsid, Maker([pShared = CComPtr<IUnknown>(pObject)] { return pShared; }))
{
}

ScopedClass::~ScopedClass()
{
    CoRevokeClassObject(m_dwCookie);
}
} // namespace Support
