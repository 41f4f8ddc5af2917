// Reaches the controls of whichever video renderer the graph holds.
#pragma once

#include "ContentHandlerBase/FilterInterfaceCache.h"
#include "Platform/Com/DirectShow.h"

#include <type_traits>

// Runs the attempts in order until one succeeds; the result is that of the last one made.
template <class... Attempts>
HRESULT FirstSuccess(const Attempts&... attempts)
{
    HRESULT hr = E_FAIL;
    static_cast<void>((SUCCEEDED(hr = attempts()) || ...));
    return hr;
}

// An attempt that finds the control and hands it to the call, and fails when the graph has no such control.
template <class Control, class Call>
auto OnControl(CFilterInterfaceCache& cache, Call call)
{
    return [&cache, call]() -> HRESULT {
        CComPtr<Control> pControl;
        HRESULT hr = S_OK;
        if constexpr (std::is_same_v<Control, IMFVideoDisplayControl>)
        {
            CComPtr<IMFGetService> pEvr;
            hr = cache.FindFilterInterface(&pEvr);
            if (SUCCEEDED(hr))
                hr = pEvr->GetService(MR_VIDEO_RENDER_SERVICE, IID_PPV_ARGS(&pControl));
        }
        else
        {
            hr = cache.FindFilterInterface(&pControl);
        }
        return FAILED(hr) ? hr : call(pControl.p);
    };
}

// Tries the EVR, the VMR-7 and the VMR-9 in turn. The two windowless controls have the same methods, so one generic
// call serves both.
template <class EvrCall, class VmrCall>
HRESULT OnFirstRenderer(CFilterInterfaceCache& cache, const EvrCall& onEvr, const VmrCall& onVmr)
{
    return FirstSuccess(OnControl<IMFVideoDisplayControl>(cache, onEvr), OnControl<IVMRWindowlessControl>(cache, onVmr),
                        OnControl<IVMRWindowlessControl9>(cache, onVmr));
}

// For options that a renderer may lack altogether, and shows the picture without.
constexpr HRESULT UnlessNotImplemented(HRESULT hr)
{
    return hr == E_NOTIMPL ? S_FALSE : hr;
}

// A call for those who only ask whether a control is there.
inline constexpr auto kIsPresent = [](IUnknown*) -> HRESULT { return S_OK; };
