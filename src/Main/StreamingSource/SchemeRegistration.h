// The registry value that tells the Windows Media Format runtime to ask this DLL for the private scheme. It exists for
// as long as any process holds a registration; a named semaphore counts those, less one.
#pragma once

#include "Platform/Com/Com.h"

inline constexpr wchar_t kStreamingScheme[] = L"vezorozizivodavo";

// One object's share of the count. Its owner serialises the calls.
class CSchemeRegistration
{
public:
    HRESULT AddRefRegistryKey();
    HRESULT ReleaseRegistryKey();

private:
    size_t m_registrations = 0;
    UniqueHandle m_count; // Open only while there are registrations: that the semaphore exists counts as one.
};
