#include "Foundation/Metadata/PropertyContainerImpl.h"

#include "Foundation/Metadata/EditableKeys.h"
#include "Platform/Com/Errors.h"
#include "RuntimeLogger/StringManager.h"

#include <algorithm>
#include <sstream>

namespace KyMetaData
{
namespace
{

struct ValueText
{
    std::wstring operator()(std::monostate) const { return {}; }
    std::wstring operator()(const std::vector<BYTE>&) const { return {}; }
    std::wstring operator()(const std::wstring& text) const { return text; }
    std::wstring operator()(long value) const { return std::to_wstring(value); }
    std::wstring operator()(LONGLONG value) const { return std::to_wstring(value); }
    std::wstring operator()(Pair pair) const { return FormatToWString(L"%d x %d", pair.first, pair.second); }
    std::wstring operator()(bool value) const { return value ? L"TRUE" : L"FALSE"; }
    std::wstring operator()(double value) const { return (std::wostringstream() << value).str(); }

    std::wstring operator()(FILETIME fileTime) const
    {
        SYSTEMTIME time = {};
        wchar_t date[128] = {};
        wchar_t clock[128] = {};
        if (!FileTimeToSystemTime(&fileTime, &time))
            return {};
        GetDateFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, date, std::size(date));
        if (!GetTimeFormatW(LOCALE_USER_DEFAULT, 0, &time, nullptr, clock, std::size(clock)))
            return date;
        return FormatToWString(L"%s %s", date, clock);
    }
};

bool IsEditable(std::wstring_view name)
{
    return std::ranges::any_of(kEditableKeys, [name](std::wstring_view key) {
        return key.ends_with(L'.') ? name.starts_with(key) : name == key;
    });
}

} // namespace

CPropertyContainerImpl::Property* CPropertyContainerImpl::Find(const wchar_t* name)
{
    const auto found = m_properties.find(CComUtils::NullToEmpty(name));
    return found == m_properties.end() ? nullptr : &found->second;
}

CPropertyContainerImpl::Properties::value_type* CPropertyContainerImpl::At(long index)
{
    index = std::max(index, 0L);
    return index < GetPropertyCount() ? &*std::next(m_properties.begin(), index) : nullptr;
}

template <class T>
const T& CPropertyContainerImpl::Get(const wchar_t* name)
{
    static const T kZero{};
    Property* pProperty = Find(name);
    if (!pProperty)
        return kZero;
    pProperty->marked |= m_tracking;
    const T* pValue = std::get_if<T>(&pProperty->value);
    return pValue ? *pValue : kZero;
}

template <class T, class... Arguments>
bool CPropertyContainerImpl::Set(const wchar_t* name, Arguments... arguments)
try
{
    if (name)
        m_properties.insert_or_assign(name, Property{PropertyValue(std::in_place_type<T>, arguments...), m_tracking});
    return name != nullptr;
}
catch (const std::exception&)
{
    return false;
}

HRESULT CPropertyContainerImpl::GetString(const wchar_t* name, IStringReceiver* pReceiver)
{
    return pReceiver->ReceiveString(Get<std::wstring>(name).c_str());
}

HRESULT CPropertyContainerImpl::GetBytes(const wchar_t* name, IDataReceiver* pReceiver)
{
    Property* pProperty = Find(name);
    const auto* pBytes = pProperty ? std::get_if<std::vector<BYTE>>(&pProperty->value) : nullptr;
    if (!pBytes || pBytes->empty())
        return pReceiver->ReceiveData(nullptr, 0);
    pProperty->marked |= m_tracking;
    return pReceiver->ReceiveData(pBytes->data(), static_cast<unsigned>(pBytes->size()));
}

long CPropertyContainerImpl::GetLong(const wchar_t* name)
{
    return Get<long>(name);
}

Pair* CPropertyContainerImpl::GetPair(Pair* pResult, const wchar_t* name)
{
    *pResult = Get<Pair>(name);
    return pResult;
}

bool CPropertyContainerImpl::GetBool(const wchar_t* name)
{
    return Get<bool>(name);
}

double CPropertyContainerImpl::GetDouble(const wchar_t* name)
{
    return Get<double>(name);
}

FILETIME* CPropertyContainerImpl::GetFileTime(FILETIME* pResult, const wchar_t* name)
{
    *pResult = Get<FILETIME>(name);
    return pResult;
}

LONGLONG CPropertyContainerImpl::GetInt64(const wchar_t* name)
{
    return Get<LONGLONG>(name);
}

bool CPropertyContainerImpl::SetString(const wchar_t* name, const wchar_t* text)
{
    return Set<std::wstring>(name, CComUtils::NullToEmpty(text));
}

bool CPropertyContainerImpl::SetBytes(const wchar_t* name, const void* pData, unsigned size)
{
    const auto* pBytes = static_cast<const BYTE*>(pData);
    return pBytes && Set<std::vector<BYTE>>(name, pBytes, pBytes + size);
}

bool CPropertyContainerImpl::SetLong(const wchar_t* name, long value)
{
    return Set<long>(name, value);
}

bool CPropertyContainerImpl::SetPair(const wchar_t* name, const Pair* pValue)
{
    return pValue && Set<Pair>(name, *pValue);
}

bool CPropertyContainerImpl::SetBool(const wchar_t* name, bool value)
{
    return Set<bool>(name, value);
}

bool CPropertyContainerImpl::SetDouble(const wchar_t* name, double value)
{
    return Set<double>(name, value);
}

bool CPropertyContainerImpl::SetFileTime(const wchar_t* name, const FILETIME* pValue)
{
    return pValue && Set<FILETIME>(name, *pValue);
}

bool CPropertyContainerImpl::SetInt64(const wchar_t* name, const LONGLONG* pValue)
{
    return pValue && Set<LONGLONG>(name, *pValue);
}

HRESULT CPropertyContainerImpl::Remove(const wchar_t* name)
{
    if (const auto found = m_properties.find(CComUtils::NullToEmpty(name)); found != m_properties.end())
        m_properties.erase(found);
    return S_OK;
}

HRESULT CPropertyContainerImpl::Clear()
{
    m_properties.clear();
    return S_OK;
}

HRESULT CPropertyContainerImpl::GetNameAt(long index, IStringReceiver* pReceiver)
{
    const auto* pEntry = At(index);
    return pReceiver->ReceiveString(pEntry ? pEntry->first.c_str() : L"");
}

HRESULT CPropertyContainerImpl::GetValueTextAt(long index, IStringReceiver* pReceiver)
try
{
    auto* pEntry = At(index);
    if (!pEntry)
        return pReceiver->ReceiveString(L"");
    pEntry->second.marked |= m_tracking;
    return pReceiver->ReceiveString(std::visit(ValueText(), pEntry->second.value).c_str());
}
QV_CATCH_RETURN()

void CPropertyContainerImpl::ResetMarks()
{
    for (auto& [name, property] : m_properties)
        property.marked = false;
}

void CPropertyContainerImpl::SendEditableKeys(bool marked, IDataReceiver* pReceiver)
try
{
    std::wstring block;
    for (const std::wstring_view key : kEditableKeys)
    {
        if (const auto found = m_properties.find(key); found != m_properties.end() && found->second.marked == marked)
            block.append(key).push_back(L'\0');
    }
    if (!block.empty())
        pReceiver->ReceiveData(block.data(), static_cast<unsigned>(block.size() * sizeof(wchar_t)));
}
catch (const std::bad_alloc&)
{
    // The interface has no way to say so, and an exception must not reach the library.
}

HRESULT CPropertyContainerImpl::GetKeyState(const wchar_t* name, KeyState* pState)
{
    if (!pState)
        return E_POINTER;

    const Property* pProperty = Find(name);
    if (!IsEditable(CComUtils::NullToEmpty(name)))
        *pState = KeyNotEditable;
    else
        *pState = pProperty && pProperty->marked ? KeyUsed : KeyUnused;
    return S_OK;
}

} // namespace KyMetaData
