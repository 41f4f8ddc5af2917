// Hands strings to the metadata library, and takes them from it.
#pragma once

#include "Foundation/Metadata/LibraryObject.h"
#include "Platform/Com/Errors.h"
#include "RuntimeLogger/StringManager.h"

#include <algorithm>
#include <string>
#include <vector>

namespace MetaData
{

// Never holds a string twice.
class CMyUniqueStringContainer final : public KyMetaData::CDestroyable<IKyUniqueStringContainer>
{
public:
    void Add(const wchar_t* text)
    {
        // Null is dropped before the search, which would take it for the empty string. An empty
        // text is kept, once.
        if (text && !Contains(text))
            m_strings.emplace_back(text);
    }

    unsigned GetCount() const override { return static_cast<unsigned>(m_strings.size()); }
    const wchar_t* GetAt(unsigned index) const override
    {
        // The pointer belongs to the stored string, and a later Add can move the strings and end
        // it.
        return index < GetCount() ? m_strings[index].c_str() : nullptr;
    }
    bool Contains(const wchar_t* text) const override
    {
        // Compares contents, with case, one string after another.
        return std::ranges::find(m_strings, std::wstring_view(CComUtils::NullToEmpty(text))) != m_strings.end();
    }

private:
    std::vector<std::wstring> m_strings;
};

class CStringReceiver final : public KyMetaData::IStringReceiver
{
public:
    HRESULT ReceiveString(const wchar_t* text) override
    try
    {
        // Copies the text, so that it outlives the library's buffer and Text can be read after the
        // call.
        m_text = CComUtils::NullToEmpty(text);
        return S_OK;
    }
    QV_CATCH_RETURN()

    const std::wstring& Text() const { return m_text; }

private:
    std::wstring m_text;
};

} // namespace MetaData
