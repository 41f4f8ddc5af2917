// Reads and writes the properties of a data-service container: through its typed interface when it has one, otherwise
// through value objects. A missing interface, a failed call or a value of another type gives 0, no text or false.
#pragma once

#include "Outside/PropertyContainer.h"
#include "Platform/Com/Com.h"

#include <string>

class CPropertyContainerAccessor
{
public:
    explicit CPropertyContainerAccessor(IQVCFPropertyContainer* pContainer) { Attach(pContainer); }
    void Attach(IQVCFPropertyContainer* pContainer);

    bool HasProperty(const wchar_t* name) const;
    long GetLong(const wchar_t* name) const;
    std::wstring GetString(const wchar_t* name) const;

    bool SetLong(const wchar_t* name, long value) const;
    bool SetString(const wchar_t* name, const wchar_t* text) const;
    bool SetValue(const wchar_t* name, IQVCFPropertyValue* pValue) const;

    CComPtr<IQVCFPropertyValue> CreateValue(const wchar_t* typeName) const;
    CComPtr<IQVCFPropertyValue> CreateLongValue(long value) const;
    CComPtr<IQVCFPropertyValue> CreateStringValue(const wchar_t* text) const;

    static long LongFromValue(IQVCFPropertyValue* pValue);
    static std::wstring StringFromValue(IQVCFPropertyValue* pValue);

private:
    CComPtr<IQVCFPropertyValue> GetValue(const wchar_t* name) const;

    CComPtr<IQVCFPropertyContainer> m_pContainer;
    CComQIPtr<IQVCFTypedPropertyContainer> m_pTyped;
    CComPtr<IQVCFConstPropertyContainer> m_pView;
};
