#include "Platform/Com/Registrar.h"

#include "Platform/Com/Errors.h"
#include "Platform/Com/Module.h"
#include "Platform/Com/UniqueHandle.h"

#include <shlwapi.h>
#include <vector>

namespace
{
struct ScriptKey
{
    std::wstring name;
    bool bNoRemove = false;
    bool bForceRemove = false;
    std::vector<std::pair<std::wstring, std::wstring>> values; // The default value has the empty name.
    std::vector<ScriptKey> subkeys;
};

// Throws on a malformed script.
class CScriptParser
{
public:
    CScriptParser(std::wstring_view script, const RegistrarReplacements& replacements)
        : m_rest(script), m_replacements(replacements)
    {
    }

    ScriptKey Parse()
    {
        ScriptKey root;
        Expect(L"HKCR");
        Expect(L"{");
        ParseBody(root);
        return root;
    }

private:
    static constexpr std::wstring_view kBlanks = L" \t\r\n";

    void ParseBody(ScriptKey& parent)
    {
        while (!Accept(L"}"))
        {
            if (Accept(L"val"))
            {
                std::wstring name = ParseText();
                Expect(L"=");
                parent.values.emplace_back(std::move(name), ParseValue());
                continue;
            }

            ScriptKey key;
            key.bNoRemove = Accept(L"NoRemove");
            key.bForceRemove = Accept(L"ForceRemove");
            key.name = ParseText();
            if (Accept(L"="))
                key.values.emplace_back(L"", ParseValue());
            if (Accept(L"{"))
                ParseBody(key);
            parent.subkeys.push_back(std::move(key));
        }
    }

    std::wstring ParseValue()
    {
        Expect(L"s");
        return ParseText();
    }

    // Replacing after the split means that a quote or blank in a replacement needs no escape.
    std::wstring ParseText()
    {
        std::wstring_view token = Peek();
        m_rest.remove_prefix(token.size());
        if (token.starts_with(L'\''))
            token = token.substr(1, token.size() - 2);

        const bool bReplaced = token.size() > 2 && token.starts_with(L'%') && token.ends_with(L'%');
        return bReplaced ? m_replacements.at(std::wstring(token.substr(1, token.size() - 2))) : std::wstring(token);
    }

    std::wstring_view Peek()
    {
        m_rest = m_rest.substr(m_rest.find_first_not_of(kBlanks));
        return m_rest.substr(0, m_rest.starts_with(L'\'') ? m_rest.find(L'\'', 1) + 1 : m_rest.find_first_of(kBlanks));
    }

    bool Accept(std::wstring_view token)
    {
        if (Peek() != token)
            return false;
        m_rest.remove_prefix(token.size());
        return true;
    }

    void Expect(std::wstring_view token)
    {
        if (!Accept(token))
            throw CAtlException(E_INVALIDARG);
    }

    std::wstring_view m_rest;
    const RegistrarReplacements& m_replacements;
};

LSTATUS DeleteTree(HKEY hParent, const ScriptKey& key)
{
    const LSTATUS status = SHDeleteKeyW(hParent, key.name.c_str());
    return status == ERROR_FILE_NOT_FOUND ? ERROR_SUCCESS : status;
}

LSTATUS WriteContents(HKEY hKey, const ScriptKey& key)
{
    for (const auto& [name, text] : key.values)
    {
        const auto size = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
        if (const LSTATUS status =
                RegSetValueExW(hKey, name.c_str(), 0, REG_SZ, reinterpret_cast<const BYTE*>(text.c_str()), size))
            return status;
    }

    for (const ScriptKey& subkey : key.subkeys)
    {
        if (const LSTATUS status = subkey.bForceRemove ? DeleteTree(hKey, subkey) : ERROR_SUCCESS)
            return status;

        HKEY hSubkey = nullptr;
        if (const LSTATUS status = RegCreateKeyExW(hKey, subkey.name.c_str(), 0, nullptr, 0, KEY_READ | KEY_WRITE,
                                                   nullptr, &hSubkey, nullptr))
            return status;
        if (const LSTATUS status = WriteContents(UniqueRegistryKey(hSubkey).get(), subkey))
            return status;
    }
    return ERROR_SUCCESS;
}

LSTATUS RemoveContents(HKEY hKey, const ScriptKey& key)
{
    for (const ScriptKey& subkey : key.subkeys)
    {
        LSTATUS status = ERROR_SUCCESS;
        HKEY hSubkey = nullptr;
        if (!subkey.bNoRemove)
            status = DeleteTree(hKey, subkey);
        else if ((status = RegOpenKeyExW(hKey, subkey.name.c_str(), 0, KEY_READ, &hSubkey)) == ERROR_SUCCESS)
            status = RemoveContents(UniqueRegistryKey(hSubkey).get(), subkey);

        if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND)
            return status;
    }
    return ERROR_SUCCESS;
}
} // namespace

HRESULT RunRegistrarScript(std::wstring_view script, RegistrarMode mode, RegistrarReplacements replacements)
try
{
    replacements.try_emplace(L"MODULE", GetModule().GetPath());
    const ScriptKey root = CScriptParser(script, replacements).Parse();
    const LSTATUS status = mode == RegistrarMode::Register ? WriteContents(HKEY_CLASSES_ROOT, root)
                                                           : RemoveContents(HKEY_CLASSES_ROOT, root);
    return HRESULT_FROM_WIN32(status);
}
QV_CATCH_RETURN()

HRESULT RunRegistrarResource(int resourceId, RegistrarMode mode, RegistrarReplacements replacements)
try
{
    const HINSTANCE hInstance = GetModule().GetInstance();
    const HRSRC hResource = FindResourceW(hInstance, MAKEINTRESOURCEW(resourceId), L"REGISTRY");
    if (!hResource)
        return HResultFromLastError();

    // Scripts are plain ASCII.
    const auto* pText = static_cast<const char*>(LockResource(LoadResource(hInstance, hResource)));
    const std::wstring script(pText, pText + SizeofResource(hInstance, hResource));
    return RunRegistrarScript(script, mode, std::move(replacements));
}
QV_CATCH_RETURN()

std::wstring GuidToRegistryText(REFGUID guid)
{
    wchar_t text[39] = {};
    StringFromGUID2(guid, text, static_cast<int>(std::size(text)));
    return text;
}
