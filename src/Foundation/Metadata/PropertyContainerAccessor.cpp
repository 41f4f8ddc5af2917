/*
 * Reads and writes the named properties of a data service container by two routes: typed methods
 * through m_pTyped, or separate value objects. A read takes the typed route whenever m_pTyped is
 * set and does not try the other after a failure. A write does try the other, with a value object
 * that the container itself creates. Reads that fail give 0 or an empty text, and writes answer
 * with a bool.
 */
#include "Foundation/Metadata/PropertyContainerAccessor.h"

#include "Outside/Ids/DataService.h"

void CPropertyContainerAccessor::Attach(IQVCFPropertyContainer* pContainer)
{
    m_pContainer = pContainer;
    // Released first, so that attaching another container, or null, does not leave the view of the
    // earlier one behind.
    m_pView.Release();
    if (pContainer)
        pContainer->GetConstAccessor(&m_pView);
    m_pTyped = pContainer;
}

bool CPropertyContainerAccessor::HasProperty(const wchar_t* name) const
{
    // Without typed methods, a property counts as present when the container hands out a value
    // object for it.
    if (!m_pTyped)
        return GetValue(name) != nullptr;
    VARIANT_BOOL bPresent = VARIANT_FALSE;
    return SUCCEEDED(m_pTyped->HasProperty(CComBSTR(name), &bPresent)) && bPresent;
}

long CPropertyContainerAccessor::GetLong(const wchar_t* name) const
{
    if (!m_pTyped)
        return LongFromValue(GetValue(name));
    long value = 0;
    // The result is not looked at, since value starts at 0. A missing property and a stored 0
    // therefore look alike, and HasProperty tells them apart.
    m_pTyped->GetLong(CComBSTR(name), &value);
    return value;
}

std::wstring CPropertyContainerAccessor::GetString(const wchar_t* name) const
{
    if (!m_pTyped)
        return StringFromValue(GetValue(name));
    CComBSTR bstrText;
    return SUCCEEDED(m_pTyped->GetString(CComBSTR(name), &bstrText)) ? std::wstring(bstrText.View()) : L"";
}

bool CPropertyContainerAccessor::SetLong(const wchar_t* name, long value) const
{
    // The value object is created only when the typed call is not possible or has failed.
    return (m_pTyped && SUCCEEDED(m_pTyped->SetLong(CComBSTR(name), value))) || SetValue(name, CreateLongValue(value));
}

bool CPropertyContainerAccessor::SetString(const wchar_t* name, const wchar_t* text) const
{
    return (m_pTyped && SUCCEEDED(m_pTyped->SetString(CComBSTR(name), CComBSTR(text)))) ||
           SetValue(name, CreateStringValue(text));
}

bool CPropertyContainerAccessor::SetValue(const wchar_t* name, IQVCFPropertyValue* pValue) const
{
    return m_pContainer && SUCCEEDED(m_pContainer->SetValue(CComBSTR(name), pValue));
}

CComPtr<IQVCFPropertyValue> CPropertyContainerAccessor::GetValue(const wchar_t* name) const
{
    CComPtr<IQVCFPropertyValue> pValue;
    // Failure shows as a null pointer, which HasProperty, LongFromValue and StringFromValue rely
    // on.
    if (m_pContainer)
        m_pContainer->GetValue(CComBSTR(name), &pValue);
    return pValue;
}

CComPtr<IQVCFPropertyValue> CPropertyContainerAccessor::CreateValue(const wchar_t* typeName) const
{
    CComPtr<IQVCFPropertyValue> pValue;
    if (m_pContainer)
        m_pContainer->CreateValue(CComBSTR(typeName), &pValue);
    return pValue;
}

CComPtr<IQVCFPropertyValue> CPropertyContainerAccessor::CreateLongValue(long value) const
{
    const CComPtr<IQVCFPropertyValue> pValue = CreateValue(QVCF_PVT_LONG);
    const CComQIPtr<IQVCFLongValue> pLong(pValue);
    // Handed out only once the number is stored, so a value that could not be filled never reaches
    // the container.
    return pLong && SUCCEEDED(pLong->SetValue(value)) ? pValue : nullptr;
}

CComPtr<IQVCFPropertyValue> CPropertyContainerAccessor::CreateStringValue(const wchar_t* text) const
{
    const CComPtr<IQVCFPropertyValue> pValue = CreateValue(QVCF_PVT_STRING);
    const CComQIPtr<IQVCFStringValue> pString(pValue);
    return pString && SUCCEEDED(pString->SetValue(CComBSTR(text))) ? pValue : nullptr;
}

long CPropertyContainerAccessor::LongFromValue(IQVCFPropertyValue* pValue)
{
    long value = 0;
    // There is no conversion: null, or a value that does not offer IQVCFLongValue, gives 0.
    if (const CComQIPtr<IQVCFLongValue> pLong(pValue); pLong)
        pLong->GetValue(&value);
    return value;
}

std::wstring CPropertyContainerAccessor::StringFromValue(IQVCFPropertyValue* pValue)
{
    CComBSTR bstrText;
    // A value that is not a string gives an empty text, even if it holds a number.
    if (const CComQIPtr<IQVCFStringValue> pString(pValue); pString)
        pString->GetValue(&bstrText);
    return std::wstring(bstrText.View());
}
