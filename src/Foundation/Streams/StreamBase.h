// What the component's streams have in common: they are free-threaded, and have no transactions and no locks.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/FreeThreadedObject.h"

class CStreamBase : public CFreeThreadedObject, public IStream
{
public:
    BEGIN_COM_MAP(CStreamBase)
        COM_INTERFACE_ENTRY(IStream)
        COM_INTERFACE_ENTRY(ISequentialStream)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    virtual ~CStreamBase() = default;

    STDMETHODIMP CopyTo(IStream* pTarget, ULARGE_INTEGER count, ULARGE_INTEGER* pRead,
                        ULARGE_INTEGER* pWritten) override;
    STDMETHODIMP Commit(DWORD) override { return E_NOTIMPL; }
    STDMETHODIMP Revert() override { return E_NOTIMPL; }
    STDMETHODIMP LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
    STDMETHODIMP UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD) override { return STG_E_INVALIDFUNCTION; }
};

// IStream::Seek with plain numbers.
inline HRESULT SeekStream(IStream* pStream, LONGLONG move, DWORD origin, ULONGLONG* pNewPosition = nullptr)
{
    ULARGE_INTEGER position = {};
    const HRESULT hr = pStream->Seek({.QuadPart = move}, origin, &position);
    if (SUCCEEDED(hr) && pNewPosition)
        *pNewPosition = position.QuadPart;
    return hr;
}
