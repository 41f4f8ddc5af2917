/*
 * Decides whether the video chain needs its picture converted or resized, and appends the filters
 * for it. PrepareColorspace looks at the formats offered at the chain's end, AppendForcedResize
 * puts in a resizer, and AppendYUY2Conversion follows the flags or the adapter's answer. Each
 * filter is added through CChainEnd::Extend, which runs the stage at once and moves the end on if
 * it succeeds. PrepareColorspace belongs before the resizer and the frame-rate converter, since it
 * provides the format they take.
 */
#include "ContentHandlerBase/Engine/Video/Chain/FormatConversion.h"

#include "ContentHandlerBase/Engine/Video/DecodeVideoFlags.h"
#include "ContentHandlerBase/Engine/Video/FilterOptionNames.h"
#include "ContentHandlerBase/Engine/Video/Renderers/RendererConnection.h"
#include "Helper/DirectShowHelper.h"
#include "Outside/VideoDecoders.h"
#include "Outside/VideoPostProcessing.h"
#include "Platform/Filters/MediaType.h"
#include "RuntimeLogger/Log.h"

#include <span>

namespace
{
// A colour space that the converter is to offer, with the text of the call that asks for it. A call without a text
// fails unlogged, and shows only through its stage's failure.
struct Colorspace
{
    KyColorspaceType eColorspace;
    const char* pszCall = nullptr;
};

constexpr Colorspace kNV12{KyColorspaceType_NV12, "pKyColorspaceConfig->AddColorspace(KyColorspaceType_NV12)"};
constexpr Colorspace kYV12{KyColorspaceType_YV12, "pKyColorspaceConfig->AddColorspace(KyColorspaceType_YV12)"};
constexpr Colorspace kYUY2{KyColorspaceType_YUY2, "pKyColorspaceConfig->AddColorspace(KyColorspaceType_YUY2)"};
constexpr Colorspace kRGB32{KyColorspaceType_RGB32, "pKyColorspaceConfig->AddColorspace(KyColorspaceType_RGB32)"};

// In order of preference.
constexpr Colorspace kForInterpolation[] = {kNV12, kYV12};
// The entries without a text are the fallbacks; if adding one of them fails, the stage ends
// without a log line for that call.
constexpr Colorspace kForConversion[] = {kNV12, kYV12, {KyColorspaceType_YUY2}, {KyColorspaceType_RGB32}};
constexpr Colorspace kForRendering[] = {kYUY2, kYV12, kRGB32};

// What the scan has found so far. Both start as false, so a pin that offers nothing counts as
// offering no usable format.
struct OfferedFormats
{
    bool b420 = false;
    bool bKnown = false; // To the resizer and the frame-rate converter.
};

// Collects what the pin offers into two flags. If the enumeration fails midway, the flags keep
// what was found up to then, and PrepareColorspace still acts on them.
HRESULT ScanMediaTypes(IPin* pVideoOutPin, OfferedFormats& formats)
{
    CComPtr<IEnumMediaTypes> pEnumMediaTypes;
    QV_RETURN_IF_FAILED(pVideoOutPin->EnumMediaTypes(&pEnumMediaTypes));
    for (;;)
    {
        AM_MEDIA_TYPE* pmt = nullptr;
        ULONG ulFetched = 0;
        QV_RETURN_IF_FAILED(pEnumMediaTypes->Next(1, &pmt, &ulFetched));
        // Next reports the end of the list with a success code, so the count is what ends the
        // loop.
        if (ulFetched != 1)
            return S_OK;
        if (!pmt)
            continue;

        // Copied out because the media type is freed on the next line, ahead of the comparisons.
        const GUID subtype = pmt->subtype;
        DeleteMediaType(pmt);
        formats.b420 |= subtype == MEDIASUBTYPE_YV12 || subtype == MEDIASUBTYPE_NV12;
        // A 4:2:0 format counts as known too: NV12 sets both flags, YUY2 sets this one alone.
        formats.bKnown |= formats.b420 || subtype == MEDIASUBTYPE_YUY2 || subtype == MEDIASUBTYPE_RGB24 ||
                          subtype == MEDIASUBTYPE_RGB32 || subtype == MEDIASUBTYPE_ARGB32;
    }
}

// Both sides must be positive; a width of 1280 with a height of 0 requests no resize.
bool IsResizeRequested(const CQVPCGraphSettings& settings)
{
    return settings.m_lResizeWidth.value > 0 && settings.m_lResizeHeight.value > 0;
}

// Puts a converter limited to the given colour spaces behind the chain. If any step fails, Extend
// removes what was attached and the chain goes on from its old end. A null pszFailure keeps Extend
// from logging the failed stage.
void AppendColorspaceConverter(CChainEnd& chain, const wchar_t* pszFailure, std::span<const Colorspace> colorspaces)
{
    chain.Extend(pszFailure, [&](IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin, CComPtr<IPin>& pOutputPin) {
        CComPtr<IBaseFilter> pKyColorspace;
        QV_RETURN_IF_FAILED(DirectShowHelper::AddFilterByCLSID(pGraphBuilder, CLSID_KyColorspace,
                                                               L"Zolt Colorspace Converter", &pKyColorspace));
        CComPtr<IKyColorspaceConfig> pKyColorspaceConfig;
        QV_RETURN_IF_FAILED(pKyColorspace.QueryInterface(&pKyColorspaceConfig));
        // Clears the filter's own choice first, so that the spaces added below are the ones on
        // offer. They are added in the order of the array, which is the order of preference.
        QV_RETURN_IF_FAILED(pKyColorspaceConfig->ResetColorspace());
        for (const auto& [eColorspace, pszCall] : colorspaces)
        {
            if (const HRESULT hr = pKyColorspaceConfig->AddColorspace(eColorspace); FAILED(hr))
                return pszCall ? QV_LOG_IF_FAILED_AS("call", pszCall, hr) : hr;
        }
        QV_RETURN_IF_FAILED_AS("call",
                               "DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraphBuilder, "
                               "pVideoOutPin, pKyColorspace, MEDIATYPE_NULL)",
                               DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(
                                   pGraphBuilder, pVideoOutPin, pKyColorspace, MEDIATYPE_NULL));
        // Comes last, so an output pin is handed out once the steps before it have succeeded;
        // without a pin Extend treats the stage as failed.
        QV_RETURN_IF_FAILED(DirectShowHelper::FindFirstUnconnectedVideoPin(pKyColorspace, PINDIR_OUTPUT, &pOutputPin));
        return S_OK;
    });
}

} // namespace

HRESULT PrepareColorspace(const CQVPCGraphSettings& settings, CChainEnd& chain)
{
    OfferedFormats formats;
    // A failed scan does not stop the method. The conversion is still decided from the flags
    // gathered, and the failure is returned at the end.
    const HRESULT hr = ScanMediaTypes(chain.Pin(), formats);

    const EFramerateConversionMethod eMethod = settings.m_eFramerateConversionMethod.value;
    const bool bInterpolates = eMethod == EFramerateConversionMethod::Interpolate;
    const bool bConverts = IsResizeRequested(settings) || eMethod != EFramerateConversionMethod::None;
    // Interpolation needs a 4:2:0 format, while resizing and the other conversion methods accept
    // any known one. If the chain offers just YUY2, a resize alone adds no converter, but
    // interpolation does.
    if ((bInterpolates && !formats.b420) || (bConverts && !formats.bKnown))
    {
        QV_LOG_INFO(L"Colorspace conversion due to forced resizing or framerate conversion, and no compatible "
                    L"mediatype available");
        using Colorspaces = std::span<const Colorspace>;
        AppendColorspaceConverter(
            chain, L"Failed preparing the colorspace for requested resize or framerate conversion method",
            bInterpolates ? Colorspaces(kForInterpolation) : Colorspaces(kForConversion));
    }
    return hr;
}

void AppendForcedResize(const CQVPCGraphSettings& settings, CChainEnd& chain)
{
    if (!IsResizeRequested(settings))
        return;

    QV_LOG_INFO(L"Resizing due to forced resizing request");
    const long lWidth = settings.m_lResizeWidth.value;
    const long lHeight = settings.m_lResizeHeight.value;
    // The settings' enums are cast by value, so their numbers must stay equal to those of the
    // filter's enums; the same goes for the placement.
    const auto eMethod = static_cast<KyResizeMethod>(settings.m_eResizeMethod.value);
    const auto ePlacement = static_cast<KyFramePlacement>(settings.m_eFramePlacement.value);
    QV_LOG_INFO(L"Forcing resize (width=%d, height=%d, method=%s, placement=%s)", lWidth, lHeight,
                GetResizeMethodName(eMethod), GetFramePlacementName(ePlacement));

    chain.Extend(L"Failed resizing the video", [&](IGraphBuilder* pGraphBuilder, IPin* pVideoOutPin,
                                                   CComPtr<IPin>& pOutputPin) {
        CComPtr<IBaseFilter> pKyResize;
        QV_RETURN_IF_FAILED(
            DirectShowHelper::AddFilterByCLSID(pGraphBuilder, CLSID_KyResize, L"Zolt Resize", &pKyResize));
        // The resizer is connected first and given its target afterwards, whereas the colour space
        // converter is configured before it is connected.
        QV_RETURN_IF_FAILED_AS("call",
                               "DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorType(pGraphBuilder, "
                               "pVideoOutPin, pKyResize, MEDIATYPE_NULL)",
                               DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorType(pGraphBuilder, pVideoOutPin,
                                                                                            pKyResize, MEDIATYPE_NULL));
        CComPtr<IKyResizeConfig> pKyResizeConfig;
        QV_RETURN_IF_FAILED(pKyResize.QueryInterface(&pKyResizeConfig));
        // Logged under the names that the settings' sizes have always had there.
        QV_RETURN_IF_FAILED_AS("call",
                               "pKyResizeConfig->SetTarget(m_lForcedResizeWidth, m_lForcedResizeHeight, "
                               "m_lForcedResizeWidth, m_lForcedResizeHeight, eMethod, ePlacement)",
                               pKyResizeConfig->SetTarget(lWidth, lHeight, lWidth, lHeight, eMethod, ePlacement));
        QV_RETURN_IF_FAILED(DirectShowHelper::FindFirstUnconnectedVideoPin(pKyResize, PINDIR_OUTPUT, &pOutputPin));
        return S_OK;
    });
}

bool AsksAdapterForYUY2(long lFlagsDecodeVideo)
{
    // Forcing wins over checking: with both flags set the result is already known, and the
    // possibly slow question is spared.
    return (lFlagsDecodeVideo & DecodeVideo_CheckAdapterForYUY2) &&
           !(lFlagsDecodeVideo & DecodeVideo_ForceYUY2Conversion);
}

HRESULT AppendYUY2Conversion(long lFlagsDecodeVideo, CAdapterQuestion& adapter, CChainEnd& chain)
{
    bool bNeeded = (lFlagsDecodeVideo & DecodeVideo_ForceYUY2Conversion) != 0;
    // Asked when the conversion is not forced, so bNeeded is false until the answer comes. A
    // failed query returns here, before anything has been added to the chain.
    if (AsksAdapterForYUY2(lFlagsDecodeVideo))
        QV_RETURN_IF_FAILED(adapter.Answer(bNeeded));

    if (bNeeded)
    {
        QV_LOG_INFO(L"Colorspace conversion to YUY2 for rendering needed, as we forced YV12 before.");
        // No failure text is passed, so a converter that cannot be inserted is left out without a
        // stage failure in the log, and the method still returns S_OK.
        AppendColorspaceConverter(chain, nullptr, kForRendering);
    }
    return S_OK;
}
