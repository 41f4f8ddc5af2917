#include "DirectShowFilter/QVMultipleAudioSource/QVVoidPointerHolder.h"

#include "Platform/Filters/Unknown.h"

#include <climits>

HRESULT CQVVoidPointerHolder::Create(void* pPointer, IQVCFVoidPointerHolder** ppHolder)
{
    return CreateComObjectAs<CQVVoidPointerHolder>(ppHolder, pPointer);
}

STDMETHODIMP CQVVoidPointerHolder::GetPointer(void** ppPointer)
{
    return ReturnValue(ppPointer, m_pPointer);
}

STDMETHODIMP CQVVoidPointerHolder::SetPointer(void* pPointer)
{
    m_pPointer = pPointer;
    return S_OK;
}

HRESULT GetHeldFrames(IQVCFConstVoidPointerHolder* pHolder, LONG frames, LONGLONG frameSize, std::span<BYTE>& bytes)
{
    if (frames < 0 || frames * frameSize > INT_MAX)
        return E_INVALIDARG;
    if (!pHolder)
        return E_POINTER;

    void* pMemory = nullptr;
    RETURN_IF_FAILED(pHolder->GetPointer(&pMemory));
    if (!pMemory)
        return E_POINTER;
    bytes = {static_cast<BYTE*>(pMemory), static_cast<size_t>(frames * frameSize)};
    return S_OK;
}
