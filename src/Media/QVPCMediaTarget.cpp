/*
 * Keeps the description of one picture output: a type string, a window and, for two kinds of
 * output, a rendering callback. An output setter stores the window and callback first and then
 * names the type through SetTargetType; the getters hand the parts out again.
 */
#include "Media/QVPCMediaTarget.h"

#include "Public/Ids/OutputTypes.h"

namespace
{
template <class Callback>
HRESULT HandOut(const CComPtr<Callback>& pCallback, Callback** ppCallback)
{
    const HRESULT hr = pCallback.CopyTo(ppCallback);
    // With no callback held the answer is E_POINTER, whatever CopyTo reported.
    return pCallback ? hr : E_POINTER;
}
} // namespace

HRESULT CQVPCMediaTarget::SetSequentialStreamOutput(HWND hWnd)
{
    m_hWnd = hWnd;
    return SetTargetType(QVPC::OutputType::SequentialStream);
}

HRESULT CQVPCMediaTarget::SetSurfaceAllocatorOutput(HWND hWnd, IQVPC3DRenderingCallback* pCallback)
{
    // Checked before the first assignment, so a refused call leaves the target as it was.
    if (!pCallback)
        return E_POINTER;
    m_hWnd = hWnd;
    m_pSurfaceAllocator = pCallback;
    return SetTargetType(QVPC::OutputType::SurfaceAllocatorVMR9);
}

HRESULT CQVPCMediaTarget::SetD3D9SurfaceOutput(HWND hWnd, IQVPCD3D9SurfaceRenderingCallback* pCallback)
{
    if (!pCallback)
        return E_POINTER;
    m_hWnd = hWnd;
    m_pRenderingCallback = pCallback;
    return SetTargetType(QVPC::OutputType::D3D9Surface);
}

// Copying the text can throw std::bad_alloc, which has to end here as an HRESULT.
HRESULT CQVPCMediaTarget::SetTargetType(const wchar_t* targetType)
try
{
    if (targetType)
        m_bstrTargetType = targetType;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCMediaTarget::GetTargetType(BSTR* pbstrTargetType)
{
    return m_bstrTargetType.CopyTo(pbstrTargetType);
}

STDMETHODIMP CQVPCMediaTarget::GetTargetWindow(HWND* phWnd)
{
    if (!phWnd)
        return E_POINTER;
    *phWnd = m_hWnd;
    // A target without a window succeeds too, with a null handle.
    return S_OK;
}

STDMETHODIMP CQVPCMediaTarget::GetSurfaceAllocator(IQVPC3DRenderingCallback** ppCallback)
{
    return HandOut(m_pSurfaceAllocator, ppCallback);
}

STDMETHODIMP CQVPCMediaTarget::GetRenderingCallback(IQVPCD3D9SurfaceRenderingCallback** ppCallback)
{
    return HandOut(m_pRenderingCallback, ppCallback);
}
