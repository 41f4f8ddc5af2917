// How buffers travel to and from sequences: in an object that carries their address, and does not own them.
#pragma once

#include "Platform/Com/Com.h"
#include "Platform/Com/FreeThreadedObject.h"
#include "Public/AudioSequence.h"

#include <span>

class CQVVoidPointerHolder : public CFreeThreadedObject, public IQVCFVoidPointerHolder
{
public:
    BEGIN_COM_MAP(CQVVoidPointerHolder)
        COM_INTERFACE_ENTRY(IQVCFVoidPointerHolder)
        COM_INTERFACE_ENTRY(IQVCFConstVoidPointerHolder)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    static HRESULT Create(void* pPointer, IQVCFVoidPointerHolder** ppHolder);

    explicit CQVVoidPointerHolder(void* pPointer) : m_pPointer(pPointer) {}

    STDMETHODIMP GetPointer(void** ppPointer) override;
    STDMETHODIMP SetPointer(void* pPointer) override;

private:
    void* m_pPointer;
};

// The memory behind a holder, which its owner has sized for the frames. E_POINTER when there is none, and E_INVALIDARG
// for a negative count or one that no buffer could hold.
HRESULT GetHeldFrames(IQVCFConstVoidPointerHolder* pHolder, LONG frames, LONGLONG frameSize, std::span<BYTE>& bytes);
