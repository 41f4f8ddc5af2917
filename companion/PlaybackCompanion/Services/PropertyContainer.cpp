/*
 * The container keeps plain numbers and texts in a map under its lock, and builds value objects
 * only at the interface. GetValue wraps a copy of an entry in a new object, and SetValue reads the
 * content out of such an object and stores that, so no value object is ever kept. The typed
 * getters and setters skip the objects and reach the same map through Find and Set.
 */
#include "Services/PropertyContainer.h"

#include "Outside/Ids/DataService.h"

namespace
{

// The part that both kinds of value share. The typed interface is the template argument, and a
// caller tells the kind by which typed interface it can query.
template <class Interface>
class CPropertyValue : public CFreeThreadedObject, public IQVCFPropertyValue, public Interface
{
public:
    BEGIN_COM_MAP(CPropertyValue)
        COM_INTERFACE_ENTRY(IQVCFPropertyValue)
        COM_INTERFACE_ENTRY(Interface)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    QV_RESERVED_SLOT(3)
    QV_RESERVED_SLOT(4)
    QV_RESERVED_SLOT(5)
    QV_RESERVED_SLOT(6)
    QV_RESERVED_SLOT(7)
};

class CLongValue : public CPropertyValue<IQVCFLongValue>
{
public:
    explicit CLongValue(long value = 0) : m_value(value) {}

    STDMETHODIMP GetValue(long* plValue) override
    {
        QV_RETURN_IF_NULL_OUT(plValue);
        *plValue = m_value;
        return S_OK;
    }

    STDMETHODIMP SetValue(long lValue) override
    {
        m_value = lValue;
        return S_OK;
    }

private:
    // Atomic, so that reading and writing need no object lock, unlike the text below.
    std::atomic<long> m_value;
};

class CStringValue : public CPropertyValue<IQVCFStringValue>
{
public:
    explicit CStringValue(std::wstring value = {}) : m_value(std::move(value)) {}

    STDMETHODIMP GetValue(BSTR* pbstrValue) override
    {
        const ObjectLock lock(this);
        return CComUtils::AssignBSTR(pbstrValue, m_value);
    }

    STDMETHODIMP SetValue(BSTR bstrValue) override
    try
    {
        const ObjectLock lock(this);
        m_value = BstrView(bstrValue);
        return S_OK;
    }
    QV_CATCH_RETURN()

private:
    std::wstring m_value;
};

} // namespace

PropertyMap CPropertyContainer::Snapshot() const
{
    const ObjectLock lock(this);
    return m_properties;
}

// Returns a copy, so the caller can go on using the value after the lock is released and the entry
// has changed.
std::optional<ContentValue> CPropertyContainer::Find(BSTR bstrName) const
{
    const ObjectLock lock(this);
    const auto found = m_properties.find(std::wstring(BstrView(bstrName)));
    return found == m_properties.end() ? std::nullopt : std::optional(found->second);
}

// T is the kind to store, named by the caller because a BstrView must first become a string of its
// own. An entry of the same name is replaced, even if it was of the other kind.
template <class T, class Value>
HRESULT CPropertyContainer::Set(BSTR bstrName, Value value)
try
{
    const ObjectLock lock(this);
    m_properties[std::wstring(BstrView(bstrName))] = T(value);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CPropertyContainer::GetValue(BSTR bstrName, IQVCFPropertyValue** ppValue)
try
{
    QV_CLEAR_OUT(ppValue);
    const auto value = Find(bstrName);
    if (!value)
        return QV_E_NOT_FOUND;
    if (const long* pNumber = std::get_if<long>(&*value))
        return CreateComObjectAs<CLongValue>(ppValue, *pNumber);
    return CreateComObjectAs<CStringValue>(ppValue, std::get<std::wstring>(*value));
}
QV_CATCH_RETURN()

STDMETHODIMP CPropertyContainer::CreateValue(BSTR bstrTypeName, IQVCFPropertyValue** ppValue)
{
    QV_CLEAR_OUT(ppValue);
    // The new object holds 0 or an empty text and belongs to no container until it is passed to
    // SetValue.
    if (BstrView(bstrTypeName) == QVCF_PVT_LONG)
        return CreateComObjectAs<CLongValue>(ppValue);
    QV_RETURN_IF_FALSE(BstrView(bstrTypeName) == QVCF_PVT_STRING, E_INVALIDARG);
    return CreateComObjectAs<CStringValue>(ppValue);
}

STDMETHODIMP CPropertyContainer::SetValue(BSTR bstrName, IQVCFPropertyValue* pValue)
{
    QV_RETURN_IF_NULL(pValue);
    // The number interface is tried first, so an object that offers both is stored as a number.
    // One that offers neither is a type mismatch.
    if (const CComQIPtr<IQVCFLongValue> pNumber(pValue); pNumber)
    {
        long lValue = 0;
        QV_RETURN_IF_FAILED(pNumber->GetValue(&lValue));
        return SetLong(bstrName, lValue);
    }

    const CComQIPtr<IQVCFStringValue> pText(pValue);
    QV_RETURN_IF_FALSE(pText, DISP_E_TYPEMISMATCH);
    CComBSTR bstrValue;
    QV_RETURN_IF_FAILED(pText->GetValue(&bstrValue));
    return SetString(bstrName, bstrValue);
}

STDMETHODIMP CPropertyContainer::GetConstAccessor(IQVCFConstPropertyContainer** ppContainer)
{
    return CComPtr(this).CopyTo(ppContainer);
}

STDMETHODIMP CPropertyContainer::SetString(BSTR bstrName, BSTR bstrValue)
{
    return Set<std::wstring>(bstrName, BstrView(bstrValue));
}

STDMETHODIMP CPropertyContainer::SetLong(BSTR bstrName, long lValue)
{
    return Set<long>(bstrName, lValue);
}

STDMETHODIMP CPropertyContainer::GetString(BSTR bstrName, BSTR* pbstrValue)
try
{
    QV_CLEAR_OUT(pbstrValue);
    const auto value = Find(bstrName);
    // A missing name and a value of the other kind are told apart: after SetLong of 5, GetString
    // on that name gives DISP_E_TYPEMISMATCH, not QV_E_NOT_FOUND. Nothing is converted.
    if (!value || !std::holds_alternative<std::wstring>(*value))
        return value ? DISP_E_TYPEMISMATCH : QV_E_NOT_FOUND;
    return CComUtils::AssignBSTR(pbstrValue, std::get<std::wstring>(*value));
}
QV_CATCH_RETURN()

STDMETHODIMP CPropertyContainer::GetLong(BSTR bstrName, long* plValue)
try
{
    QV_CLEAR_OUT(plValue);
    const auto value = Find(bstrName);
    if (!value || !std::holds_alternative<long>(*value))
        return value ? DISP_E_TYPEMISMATCH : QV_E_NOT_FOUND;
    *plValue = std::get<long>(*value);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CPropertyContainer::HasProperty(BSTR bstrName, VARIANT_BOOL* pbPresent)
try
{
    QV_CLEAR_OUT(pbPresent);
    *pbPresent = ToVariantBool(Find(bstrName).has_value());
    return S_OK;
}
QV_CATCH_RETURN()
