// What every COM object of a DLL or program shares: its lock count, its image and the global interface table.
#pragma once

#include "Platform/Com/Win32.h"

#include <atomic>
#include <string>

class CModule
{
public:
    constexpr CModule() = default;
    ~CModule();

    void Lock() { ++m_lockCount; }
    void Unlock() { --m_lockCount; }
    LONG GetLockCount() const { return m_lockCount; }

    HINSTANCE GetInstance() const;
    std::wstring GetPath() const;

    HRESULT GetGITPtr(IGlobalInterfaceTable** ppTable);

private:
    std::atomic<LONG> m_lockCount = 0;
    std::atomic<IGlobalInterfaceTable*> m_pTable = nullptr; // Made on first request, kept until unload.
};

CModule& GetModule();

// Keeps the DLL loaded for as long as it lives.
class CModuleLock
{
public:
    CModuleLock() { GetModule().Lock(); }
    CModuleLock(const CModuleLock&) : CModuleLock() {}
    CModuleLock& operator=(const CModuleLock&) = default;
    ~CModuleLock() { GetModule().Unlock(); }
};
