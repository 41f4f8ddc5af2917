#include "Platform/Com/Module.h"

#include "Platform/Com/ComPtr.h"

extern "C" IMAGE_DOS_HEADER __ImageBase;

namespace
{
constinit CModule g_module;
}

CModule& GetModule()
{
    return g_module;
}

CModule::~CModule()
{
    if (IGlobalInterfaceTable* pTable = m_pTable.exchange(nullptr))
        pTable->Release();
}

HINSTANCE CModule::GetInstance() const
{
    return reinterpret_cast<HINSTANCE>(&__ImageBase);
}

std::wstring CModule::GetPath() const
{
    for (std::wstring path(MAX_PATH, L'\0');; path.resize(path.size() * 2))
    {
        const DWORD length = GetModuleFileNameW(GetInstance(), path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size())
            return path.substr(0, length);
    }
}

HRESULT CModule::GetGITPtr(IGlobalInterfaceTable** ppTable)
{
    if (!m_pTable)
    {
        CComPtr<IGlobalInterfaceTable> pTable;
        if (const HRESULT hr = pTable.CoCreateInstance(CLSID_StdGlobalInterfaceTable, nullptr, CLSCTX_INPROC_SERVER);
            FAILED(hr))
            return hr;

        IGlobalInterfaceTable* pNone = nullptr;
        if (m_pTable.compare_exchange_strong(pNone, pTable))
            pTable.Detach();
    }
    return CComPtr<IGlobalInterfaceTable>(m_pTable.load()).CopyTo(ppTable);
}
