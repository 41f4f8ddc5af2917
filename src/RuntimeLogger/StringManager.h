// One text in the three forms that cross the component's boundaries (wide, narrow, BSTR), and small string helpers.
#pragma once

#include "RuntimeLogger/Text.h"

#include <windows.h>

#include <oleauto.h>

#include <atomic>
#include <string>
#include <string_view>

std::wstring ToWide(std::string_view text, UINT codePage);
std::string ToNarrow(std::wstring_view text, UINT codePage);

// Null and empty count as the same text.
bool IsEmptyString(const wchar_t* text);
bool IsEqualString(const wchar_t* a, const wchar_t* b);

namespace CComUtils
{

// Hands a copy of the text, or null for null, to a COM caller.
HRESULT AssignBSTR(BSTR* pOut, const wchar_t* text) noexcept;
HRESULT AssignBSTR(BSTR* pOut, const std::wstring& text) noexcept;

const wchar_t* NullToEmpty(const wchar_t* text);

} // namespace CComUtils

// The callback through which a function hands back a text.
class IQVStringReceiver
{
public:
    virtual ~IQVStringReceiver() = default;
    virtual void AssignWide(const wchar_t* text) = 0;
};

// The form that was set is the source; the others are made on first request and kept until the next assignment.
// Any number of threads may read one holder, but none while it is assigned. Exists for CP_UTF8 and CP_ACP.
template <UINT CodePage>
class CStringManager : public IQVStringReceiver
{
public:
    CStringManager() = default;
    CStringManager(const wchar_t* text);
    CStringManager(const CStringManager& other) : CStringManager(other.GetWideString()) {}
    CStringManager& operator=(const CStringManager& other);
    ~CStringManager() override { Clear(); }

    void AssignWide(const wchar_t* text) override;
    void AssignNarrow(const char* text);
    void Assign(const CStringManager& other) { AssignWide(other.GetWideString()); }
    void AssignGuid(const GUID& guid) { AssignWide(GuidToString(guid).c_str()); }
    void Append(const wchar_t* text) { Assign(Concatenate(*this, text)); }

    template <class... Arguments>
    void Format(const wchar_t* format, const Arguments&... arguments)
    {
        AssignWide(FormatToWString(format, arguments...).c_str());
    }
    void Format(const char* format, ...);

    // Never null.
    const wchar_t* GetWideString() const { return Wide().c_str(); }
    // Null for a holder that has no text in any form.
    const char* GetNarrowString() const;
    // The holder keeps the BSTR.
    BSTR ToBSTR() const;
    // The caller owns the copy.
    HRESULT CopyBSTR(BSTR* pOut) const noexcept;

    size_t GetLength() const { return Wide().size(); }
    CStringManager Left(size_t count) const;
    CStringManager Right(size_t count) const;
    // Empty unless the whole range lies within the text.
    CStringManager Mid(size_t start, size_t count) const;
    static CStringManager Concatenate(const CStringManager& a, const CStringManager& b);

private:
    const std::wstring& Wide() const;
    void Clear() noexcept;

    // Owned. Readers publish a form by compare-exchange, so that all of them get the same pointer.
    mutable std::atomic<const std::wstring*> m_pWide = nullptr;
    mutable std::atomic<const std::string*> m_pNarrow = nullptr;
    mutable std::atomic<BSTR> m_bstr = nullptr;
};

extern template class CStringManager<CP_UTF8>;
extern template class CStringManager<CP_ACP>;
