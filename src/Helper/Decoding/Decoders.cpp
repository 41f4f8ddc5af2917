/*
 * Adds Zolt decoders to a graph and translates the bits of the flag words into calls on each
 * decoder's interfaces. The two Add functions configure the filter before they return it, so it is
 * set up before the caller connects it. The Config functions are also called for filters that the
 * source-graph builder has added. They treat each setting as optional and go on when an interface
 * is absent.
 */
#include "Helper/Decoding/Decoders.h"

#include "Helper/Graph/Filters.h"
#include "Helper/HelperCommon.h"
#include "Outside/AudioFilters.h"
#include "Outside/Ids/VideoDecoderProperties.h"
#include "Outside/VideoDecoders.h"

#include <codecapi.h>

namespace DirectShowHelper
{
namespace
{
constexpr wchar_t kVideoDecoderName[] = L"Zolt Video Decoder";

// The host adds this atom to ask for the older video decoder.
constexpr wchar_t kUseOldVideoDecoderAtom[] = L"QVPC.Atom.UseOldVideoDecoder..{CCC35BDD-3317-45D6-817B-FFF6535CB6B4}";

// Reduces the bit to 0 or 1, because the result is passed on as a value: 0x80 & EZVD_HevcMode is
// 128, but TRUE is returned.
BOOL HasFlag(LONG lFlags, LONG lFlag)
{
    return (lFlags & lFlag) != 0;
}

// A null interface gives E_NOINTERFACE, so callers can pass the result of a failed query without a
// test. BOOL is an int, so the variant holds a VT_I4.
HRESULT SetSwitch(ICodecAPI* pCodecAPI, REFGUID property, BOOL bOn)
{
    CComVariant value(bOn);
    return pCodecAPI ? pCodecAPI->SetValue(&property, &value) : E_NOINTERFACE;
}

HRESULT UseDxVA(IBaseFilter* pFilter, BOOL bUse)
{
    const CComQIPtr<IKyVideoDecoding> pVideoDecoding(pFilter);
    return pVideoDecoding ? pVideoDecoding->UseDxVA(bUse) : E_NOINTERFACE;
}

// Both modes are set explicitly, so a cleared flag also undoes padding that was set earlier.
HRESULT ConfigureSubpictureDisplay(IBaseFilter* pFilter, BOOL bPadded)
{
    const CComQIPtr<IKySubpictureDisplay> pDisplay(pFilter);
    if (!pDisplay)
        return E_NOINTERFACE;
    return bPadded ? pDisplay->UsePaddedSubpictureDisplay() : pDisplay->UseDefaultSubpictureDisplay();
}
} // namespace

HRESULT AddZoltAudioDecoder(IGraphBuilder* pGraph, LONG lZoltAudioDecoderFlags, IBaseFilter** ppFilter)
{
    if (!ClearOutParameter(ppFilter) || !pGraph)
        return E_POINTER;

    CComPtr<IBaseFilter> pFilter;
    RETURN_IF_FAILED(AddFilterByCLSID(pGraph, CLSID_KyAudioDecoder2, L"Zolt Audio Decoder 2", &pFilter));
    QV_RETURN_IF_FAILED(ConfigZoltAudioDecoder(pFilter, lZoltAudioDecoderFlags));
    return pFilter.CopyTo(ppFilter);
}

HRESULT AddZoltVideoDecoder(IGraphBuilder* pGraph, LONG lZoltVideoDecoderFlags, IBaseFilter** ppFilter)
{
    if (!ClearOutParameter(ppFilter) || !pGraph)
        return E_POINTER;

    CLSID preferred = CLSID_KyVideoDecoder;
    CLSID other = CLSID_KyVideoDecoderOld;
    // FindAtomW searches the atom table of this process and returns 0 when the atom is absent. It
    // is asked each time, so the host can change the order for the next decoder.
    if (FindAtomW(kUseOldVideoDecoderAtom))
        std::swap(preferred, other);

    CComPtr<IBaseFilter> pFilter;
    // The second class is tried only when the first cannot be added, not when it later fails to
    // connect. Both get the same name in the graph, so the name does not tell which one is in use.
    if (FAILED(QV_LOG_IF_FAILED(AddFilterByCLSID(pGraph, preferred, kVideoDecoderName, &pFilter))))
        QV_RETURN_IF_FAILED(AddFilterByCLSID(pGraph, other, kVideoDecoderName, &pFilter));
    QV_RETURN_IF_FAILED(ConfigZoltVideoDecoder(pFilter, lZoltVideoDecoderFlags));
    return pFilter.CopyTo(ppFilter);
}

HRESULT ConfigZoltAudioDecoder(IBaseFilter* pFilter, LONG lZoltAudioDecoderFlags)
{
    QV_RETURN_IF_NULL(pFilter);

    const BOOL bAbort = HasFlag(lZoltAudioDecoderFlags, EZAD_ForceAbortOnMissingDecoderFallback);
    CComPtr<IKyFallbackHandling> pFallbackHandling;
    if (SUCCEEDED(QV_LOG_IF_FAILED(pFilter->QueryInterface(&pFallbackHandling))))
        QV_LOG_IF_FAILED(pFallbackHandling->SetAbortOnMissingFallback(bAbort));
    return S_OK;
}

HRESULT ConfigZoltVideoDecoder(IBaseFilter* pFilter, LONG lZoltVideoDecoderFlags)
{
    QV_RETURN_IF_NULL(pFilter);

    const BOOL bUseDxVA = HasFlag(lZoltVideoDecoderFlags, EZVD_UseDXVA);
    const CComQIPtr<ICodecAPI> pCodecAPI(pFilter);
    // The codec property is tried first, and IKyVideoDecoding only if that fails. HEVC mode is set
    // only after one of them worked, and its own result is ignored. Flags of 0x81 switch on both
    // DXVA and HEVC mode.
    if (SUCCEEDED(SetSwitch(pCodecAPI, CODECAPI_KyVideoDecoderDXVA, bUseDxVA)) || SUCCEEDED(UseDxVA(pFilter, bUseDxVA)))
        SetSwitch(pCodecAPI, CODECAPI_KyVideoDecoderHevc, HasFlag(lZoltVideoDecoderFlags, EZVD_HevcMode));
    else
        QV_LOG_WARNING(L"Cannot configure DXVA on the Zolt Video Decoder");

    if (FAILED(ConfigureSubpictureDisplay(pFilter, HasFlag(lZoltVideoDecoderFlags, EZVD_VideoPadding))))
        QV_LOG_WARNING(L"Cannot configure subpicture display on the Zolt Video Decoder");
    return S_OK;
}

HRESULT ConfigZoltVideoDecoderHD(IBaseFilter* pFilter, LONG lZoltVideoDecoderFlags)
{
    QV_RETURN_IF_NULL(pFilter);

    // This decoder is set up through IKyVideoDecoding alone; the padding and HEVC bits have no
    // effect here.
    if (const CComQIPtr<IKyVideoDecoding> pVideoDecoding(pFilter); pVideoDecoding)
        pVideoDecoding->UseDxVA(HasFlag(lZoltVideoDecoderFlags, EZVD_UseDXVA));
    else
        QV_LOG_WARNING(L"Cannot configure DXVA on KyVideoHD");
    return S_OK;
}

HRESULT ConfigSystemVideoDecoder(IBaseFilter* pFilter, LONG lZoltVideoDecoderFlags)
{
    QV_RETURN_IF_NULL(pFilter);

    CComPtr<ICodecAPI> pCodecAPI;
    if (FAILED(QV_LOG_IF_FAILED(pFilter->QueryInterface(&pCodecAPI))))
        return S_OK;

    // The cast makes the variant a VT_UI4 holding 0 or 1. Each codec is set and logged separately,
    // so a refusal for one does not keep the others from being set.
    CComVariant acceleration(static_cast<ULONG>(HasFlag(lZoltVideoDecoderFlags, EZVD_UseDXVA)));
    QV_LOG_IF_FAILED_EXPR(pCodecAPI->SetValue(&CODECAPI_AVDecVideoAcceleration_MPEG2, &acceleration));
    QV_LOG_IF_FAILED_EXPR(pCodecAPI->SetValue(&CODECAPI_AVDecVideoAcceleration_VC1, &acceleration));
    QV_LOG_IF_FAILED_EXPR(pCodecAPI->SetValue(&CODECAPI_AVDecVideoAcceleration_H264, &acceleration));
    return S_OK;
}
} // namespace DirectShowHelper
