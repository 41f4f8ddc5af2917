// Named numbers and texts, reached by value objects or directly by type.
#pragma once

#include "ContentDetection/ContentProperties.h"
#include "Outside/PropertyContainer.h"
#include "Services/Service.h"

// Three interfaces over one map, so a value set through one is seen at once through the others.
// Each call locks for itself; a sequence of calls is not atomic, and Snapshot is the way to get a
// consistent copy of all entries.
class CPropertyContainer : public CFreeThreadedObject,
                           public IQVCFPropertyContainer,
                           public IQVCFConstPropertyContainer,
                           public IQVCFTypedPropertyContainer
{
public:
    BEGIN_COM_MAP(CPropertyContainer)
        COM_INTERFACE_ENTRY(IQVCFPropertyContainer)
        COM_INTERFACE_ENTRY(IQVCFConstPropertyContainer)
        COM_INTERFACE_ENTRY(IQVCFTypedPropertyContainer)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    PropertyMap Snapshot() const;

    // Value objects are copies: a change to one counts when it is set again.
    STDMETHODIMP GetValue(BSTR bstrName, IQVCFPropertyValue** ppValue) override;
    // Accepts the type names for long and string; others give E_INVALIDARG.
    STDMETHODIMP CreateValue(BSTR bstrTypeName, IQVCFPropertyValue** ppValue) override;
    STDMETHODIMP SetValue(BSTR bstrName, IQVCFPropertyValue* pValue) override;
    // The same object under a read-only interface, not a copy: later changes show through it.
    STDMETHODIMP GetConstAccessor(IQVCFConstPropertyContainer** ppContainer) override;

    STDMETHODIMP SetString(BSTR bstrName, BSTR bstrValue) override;
    STDMETHODIMP SetLong(BSTR bstrName, long lValue) override;
    STDMETHODIMP GetString(BSTR bstrName, BSTR* pbstrValue) override;
    STDMETHODIMP GetLong(BSTR bstrName, long* plValue) override;
    STDMETHODIMP HasProperty(BSTR bstrName, VARIANT_BOOL* pbPresent) override;
    // clang-format off
    QV_RESERVED_SLOT(3) QV_RESERVED_SLOT(4) QV_RESERVED_SLOT(5) QV_RESERVED_SLOT(6) QV_RESERVED_SLOT(7)
    QV_RESERVED_SLOT(8) QV_RESERVED_SLOT(9) QV_RESERVED_SLOT(10) QV_RESERVED_SLOT(11) QV_RESERVED_SLOT(14)
    QV_RESERVED_SLOT(15) QV_RESERVED_SLOT(16) QV_RESERVED_SLOT(17) QV_RESERVED_SLOT(18) QV_RESERVED_SLOT(19)
    QV_RESERVED_SLOT(22) QV_RESERVED_SLOT(23) QV_RESERVED_SLOT(24) QV_RESERVED_SLOT(25) QV_RESERVED_SLOT(26)
    QV_RESERVED_SLOT(27)
    // clang-format on

private:
    // Empty when there is no such name.
    std::optional<ContentValue> Find(BSTR bstrName) const;
    // Defined in the source file, so it can be instantiated only there.
    template <class T, class Value>
    HRESULT Set(BSTR bstrName, Value value);

    // Read and written only under the object's lock.
    PropertyMap m_properties;
};
