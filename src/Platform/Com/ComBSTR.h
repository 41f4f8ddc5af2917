// Owns a BSTR. Constructors throw std::bad_alloc.
#pragma once

#include "Platform/Com/Win32.h"

#include <string>
#include <string_view>
#include <utility>

// The whole text of a BSTR; a null one is empty.
inline std::wstring_view BstrView(BSTR text)
{
    return text ? std::wstring_view(text, SysStringLen(text)) : std::wstring_view(L"");
}

class CComBSTR
{
public:
    CComBSTR() = default;
    CComBSTR(const wchar_t* text); // Null stays null.
    explicit CComBSTR(std::wstring_view text);
    CComBSTR(const CComBSTR& other);
    CComBSTR(CComBSTR&& other) noexcept : m_str(other.Detach()) {}
    ~CComBSTR() { Empty(); }

    CComBSTR& operator=(CComBSTR other) noexcept
    {
        std::swap(m_str, other.m_str);
        return *this;
    }

    operator BSTR() const { return m_str; }
    std::wstring_view View() const { return BstrView(m_str); }
    UINT Length() const { return SysStringLen(m_str); }

    // For out parameters: frees what was held.
    BSTR* operator&()
    {
        Empty();
        return &m_str;
    }

    void Empty() { Attach(nullptr); }
    void Attach(BSTR text) { SysFreeString(std::exchange(m_str, text)); }
    BSTR Detach() { return std::exchange(m_str, nullptr); }
    HRESULT CopyTo(BSTR* pOut) const;

    // These compare texts, not pointers; null equals the empty text.
    bool operator==(const CComBSTR& other) const { return View() == other.View(); }
    bool operator==(const wchar_t* text) const { return View() == (text ? text : L""); }
    bool operator==(wchar_t* text) const { return *this == static_cast<const wchar_t*>(text); }
    bool operator==(std::nullptr_t) const { return m_str == nullptr; }

    BSTR m_str = nullptr;
};
