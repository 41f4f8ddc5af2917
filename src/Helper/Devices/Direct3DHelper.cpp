/*
 * Loads d3d9.dll at run time, looks up its creation functions by name and hands the new object to
 * the caller. A separate function compares a monitor with the adapters of an object that already
 * exists. Both creators hold the library in a local and detach it only after an object has been
 * made, so that order has to stay.
 */
#include "Helper/Devices/Direct3DHelper.h"

#include "RuntimeLogger/Log.h"

namespace Direct3DHelper
{
constexpr auto kLogCategory = LogCategory::Helper;

namespace
{
// The host adds this atom to force plain Direct3D 9.
constexpr wchar_t kNoDirect3D9ExAtom[] = L"{7320472A-1C49-417c-B174-EB555B5FEFAE}";

CDynamicLibrary LoadDirect3D9()
{
    return CDynamicLibrary(L"d3d9.dll", CDynamicLibrary::Search::ApplicationAndSystem);
}
} // namespace

HRESULT Direct3DCreate9(IDirect3D9** ppDirect3D9)
{
    QV_PROFILE_SCOPE(L"Direct3DHelper::Direct3DCreate9");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_LOG_INFO(L"Creating Direct3D9");
    QV_RETURN_IF_NULL_OUT(ppDirect3D9);

    CDynamicLibrary library = LoadDirect3D9();
    const auto pDirect3DCreate9 = library.Find<decltype(::Direct3DCreate9)>("Direct3DCreate9");
    *ppDirect3D9 = pDirect3DCreate9 ? pDirect3DCreate9(D3D_SDK_VERSION) : nullptr;
    // The system function reports failure only by a null pointer, so E_FAIL stands for a missing
    // export and a refused creation alike.
    QV_RETURN_UNLESS(*ppDirect3D9, E_FAIL, "pointer *ppDirect3D9 is null");

    library.Detach(); // The object lives in it.
    return S_OK;
}

HRESULT Direct3DCreate9Ex(IDirect3D9Ex** ppDirect3DEx)
{
    QV_PROFILE_SCOPE(L"Direct3DHelper::Direct3DCreate9Ex");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    QV_LOG_INFO(L"Creating Direct3D9Ex");
    QV_RETURN_IF_NULL_OUT(ppDirect3DEx);
    *ppDirect3DEx = nullptr;

    // Neither the host's switch nor an older system is an error to be logged.
    if (FindAtomW(kNoDirect3D9ExAtom))
        return E_FAIL;

    CDynamicLibrary library = LoadDirect3D9();
    const HMODULE hLib = library.Handle();
    QV_RETURN_IF_FALSE(hLib != NULL, E_FAIL);

    const auto pDirect3DCreate9Ex = library.Find<decltype(::Direct3DCreate9Ex)>("Direct3DCreate9Ex");
    if (!pDirect3DCreate9Ex)
    {
        QV_LOG_INFO(L"Cannot create Direct3D9Ex");
        return E_FAIL;
    }

    // Held locally first, so the caller's pointer stays null if creation fails. CopyTo then gives
    // the caller a reference of its own.
    CComPtr<IDirect3D9Ex> pD3D9Ex;
    QV_RETURN_IF_FAILED((*pDirect3DCreate9Ex)(D3D_SDK_VERSION, &pD3D9Ex));
    library.Detach(); // The object lives in it.
    return pD3D9Ex.CopyTo(ppDirect3DEx);
}

HRESULT FindAdapterForMonitor(IDirect3D9* pD3D9, HMONITOR hMonitor, UINT* puAdapterID)
{
    QV_PROFILE_SCOPE(L"Direct3DHelper::FindAdapterForMonitor");
    HRESULT hr = S_OK;
    QV_LOG_FAILURE_ON_EXIT(hr);
    // Gives even an early failure a defined value. Since 0 is also a real adapter index, the
    // caller has to test the result first.
    if (puAdapterID)
        *puAdapterID = 0;
    QV_RETURN_IF_NULL(pD3D9);
    QV_RETURN_UNLESS(hMonitor, E_INVALIDARG, "pointer hMonitor is null");
    QV_RETURN_IF_NULL_OUT(puAdapterID);

    *puAdapterID = kNoAdapter;
    // The loop does not stop at a match. With monitors A, B and C on adapters 0, 1 and 2, asking
    // for B gives 1.
    for (UINT uAdapter = 0; uAdapter < pD3D9->GetAdapterCount(); ++uAdapter)
    {
        const HMONITOR hMonitorTmp = pD3D9->GetAdapterMonitor(uAdapter);
        QV_RETURN_IF_FALSE(hMonitorTmp != NULL, E_FAIL);
        if (hMonitorTmp == hMonitor)
            *puAdapterID = uAdapter;
    }
    return S_OK;
}
} // namespace Direct3DHelper
