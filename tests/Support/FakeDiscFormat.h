// Stands in for the outside disc format detector and its result.
#pragma once

#include "Outside/AppFormatDetector.h"
#include "Support/ScopedClass.h"

#include <atomic>

namespace Support
{
// A dual interface that is only ever called through its own methods.
template <class Interface>
class FakeDual : public CComObjectRootEx<CComMultiThreadModel>, public Interface
{
public:
    BEGIN_COM_MAP(FakeDual)
        COM_INTERFACE_ENTRY(Interface)
        COM_INTERFACE_ENTRY(IDispatch)
    END_COM_MAP()

    STDMETHODIMP GetTypeInfoCount(UINT*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo**) override { return E_NOTIMPL; }
    STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR*, UINT, LCID, DISPID*) override { return E_NOTIMPL; }
    STDMETHODIMP Invoke(DISPID, REFIID, LCID, WORD, DISPPARAMS*, VARIANT*, EXCEPINFO*, UINT*) override
    {
        return E_NOTIMPL;
    }
};

class FakeAppFormat : public FakeDual<IAppFormat>
{
public:
    // A negative content type is the failure to answer with.
    explicit FakeAppFormat(long contentType) : m_contentType(contentType) {}

    STDMETHODIMP get_ApplicationContentType(long* plType) override
    {
        *plType = std::max(m_contentType, 0L);
        return std::min(m_contentType, 0L);
    }
    STDMETHODIMP get_Protection(DWORD* pdwFlags) override
    {
        *pdwFlags = 0;
        return S_OK;
    }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved8() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved9() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved11() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved12() override { return E_NOTIMPL; }

private:
    const long m_contentType;
};

class FakeAppFormatDetector : public FakeDual<IAppFormatDetector>
{
public:
    explicit FakeAppFormatDetector(long contentType) : m_contentType(contentType) {}

    STDMETHODIMP Detect(BSTR, IAppFormat** ppFormat) override
    {
        ++detections;
        return CreateComObjectAs<FakeAppFormat>(ppFormat, m_contentType);
    }

    std::atomic<int> detections = 0;

private:
    const long m_contentType;
};

// While it lives, every folder is a disc of this APP_CONTENT_TYPE.
struct ScopedDiscFormat
{
    explicit ScopedDiscFormat(long contentType) : pDetector(Make<FakeAppFormatDetector>(contentType)) {}

    const CComPtr<FakeAppFormatDetector> pDetector;
    const ScopedClass registration{CLSID_AppFormatDetector, pDetector->GetUnknown()};
};
} // namespace Support
