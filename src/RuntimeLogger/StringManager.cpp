#include "RuntimeLogger/StringManager.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <memory>

namespace
{

// Stores the candidate unless another thread was first; returns the form that counts.
template <class Form, class Owner>
Form* Publish(std::atomic<Form*>& slot, Owner candidate)
{
    Form* pPublished = nullptr;
    return slot.compare_exchange_strong(pPublished, candidate.get()) ? candidate.release() : pPublished;
}

} // namespace

std::wstring ToWide(std::string_view text, UINT codePage)
{
    const int length = static_cast<int>(text.size());
    std::wstring wide(MultiByteToWideChar(codePage, 0, text.data(), length, nullptr, 0), L'\0');
    MultiByteToWideChar(codePage, 0, text.data(), length, wide.data(), static_cast<int>(wide.size()));
    return wide;
}

std::string ToNarrow(std::wstring_view text, UINT codePage)
{
    const auto convert = [&](char* buffer, size_t size) {
        return WideCharToMultiByte(codePage, 0, text.data(), static_cast<int>(text.size()), buffer,
                                   static_cast<int>(size), nullptr, nullptr);
    };
    std::string narrow(convert(nullptr, 0), '\0');
    convert(narrow.data(), narrow.size());
    return narrow;
}

bool IsEmptyString(const wchar_t* text)
{
    return !text || *text == L'\0';
}

bool IsEqualString(const wchar_t* a, const wchar_t* b)
{
    return std::wstring_view(CComUtils::NullToEmpty(a)) == CComUtils::NullToEmpty(b);
}

HRESULT CComUtils::AssignBSTR(BSTR* pOut, const wchar_t* text) noexcept
{
    if (!pOut)
        return E_POINTER;
    *pOut = SysAllocString(text);
    return *pOut || !text ? S_OK : E_OUTOFMEMORY;
}

HRESULT CComUtils::AssignBSTR(BSTR* pOut, const std::wstring& text) noexcept
{
    return AssignBSTR(pOut, text.c_str());
}

const wchar_t* CComUtils::NullToEmpty(const wchar_t* text)
{
    return text ? text : L"";
}

template <UINT CodePage>
CStringManager<CodePage>::CStringManager(const wchar_t* text) : m_pWide(text ? new std::wstring(text) : nullptr)
{
}

template <UINT CodePage>
CStringManager<CodePage>& CStringManager<CodePage>::operator=(const CStringManager& other)
{
    Assign(other);
    return *this;
}

template <UINT CodePage>
void CStringManager<CodePage>::AssignWide(const wchar_t* text)
{
    // Copied first: the text may be one of this holder's own forms.
    const std::wstring* pCopy = text ? new std::wstring(text) : nullptr;
    Clear();
    m_pWide = pCopy;
}

template <UINT CodePage>
void CStringManager<CodePage>::AssignNarrow(const char* text)
{
    const std::string* pCopy = text ? new std::string(text) : nullptr;
    Clear();
    m_pNarrow = pCopy;
}

template <UINT CodePage>
void CStringManager<CodePage>::Format(const char* format, ...)
{
    va_list arguments;
    va_start(arguments, format);
    const int length = _vscprintf(format, arguments);
    va_end(arguments);

    std::string text(std::max(length, 0), '\0');
    va_start(arguments, format);
    _vsnprintf(text.data(), text.size(), format, arguments);
    va_end(arguments);
    AssignNarrow(text.c_str());
}

template <UINT CodePage>
const std::wstring& CStringManager<CodePage>::Wide() const
{
    if (const std::wstring* pWide = m_pWide)
        return *pWide;
    const std::string* pNarrow = m_pNarrow;
    return *Publish(m_pWide, std::make_unique<std::wstring>(pNarrow ? ToWide(*pNarrow, CodePage) : L""));
}

template <UINT CodePage>
const char* CStringManager<CodePage>::GetNarrowString() const
{
    if (const std::string* pNarrow = m_pNarrow)
        return pNarrow->c_str();
    const std::wstring* pWide = m_pWide;
    return pWide ? Publish(m_pNarrow, std::make_unique<std::string>(ToNarrow(*pWide, CodePage)))->c_str() : nullptr;
}

template <UINT CodePage>
BSTR CStringManager<CodePage>::ToBSTR() const
{
    if (const BSTR bstr = m_bstr)
        return bstr;
    using OwnedBSTR = std::unique_ptr<OLECHAR, decltype(&SysFreeString)>;
    return Publish(m_bstr, OwnedBSTR(SysAllocString(GetWideString()), &SysFreeString));
}

template <UINT CodePage>
HRESULT CStringManager<CodePage>::CopyBSTR(BSTR* pOut) const noexcept
try
{
    if (!pOut)
        return E_POINTER;
    *pOut = SysAllocString(ToBSTR());
    return *pOut ? S_OK : E_OUTOFMEMORY;
}
catch (const std::bad_alloc&)
{
    return E_OUTOFMEMORY;
}

template <UINT CodePage>
CStringManager<CodePage> CStringManager<CodePage>::Left(size_t count) const
{
    return Mid(0, std::min(count, GetLength()));
}

template <UINT CodePage>
CStringManager<CodePage> CStringManager<CodePage>::Right(size_t count) const
{
    const size_t taken = std::min(count, GetLength());
    return Mid(GetLength() - taken, taken);
}

template <UINT CodePage>
CStringManager<CodePage> CStringManager<CodePage>::Mid(size_t start, size_t count) const
{
    if (start > GetLength() || count > GetLength() - start)
        return {};
    return Wide().substr(start, count).c_str();
}

template <UINT CodePage>
CStringManager<CodePage> CStringManager<CodePage>::Concatenate(const CStringManager& a, const CStringManager& b)
{
    return (a.Wide() + b.Wide()).c_str();
}

template <UINT CodePage>
void CStringManager<CodePage>::Clear() noexcept
{
    delete m_pWide.exchange(nullptr);
    delete m_pNarrow.exchange(nullptr);
    SysFreeString(m_bstr.exchange(nullptr));
}

template class CStringManager<CP_UTF8>;
template class CStringManager<CP_ACP>;
