/*
 * Extends DirectShow graphs by one filter at a time and supplies a few calculations. The two
 * public graph functions check their arguments and clear the output pin, then leave the work to a
 * helper in the unnamed namespace and log a warning if it fails. The helpers add the filter,
 * connect it and then look for its output pin, so that pin is the place where the caller continues
 * the chain. The remaining functions ask a developer about overrides, limit a value and
 * interpolate through three points; they keep no state.
 */
#include "ContentHandlerBase/ContentHandlerHelper.h"

#include "Helper/DirectShowHelper.h"
#include "Public/CustomFilterFactory.h"
#include "RuntimeLogger/Log.h"

namespace
{

HRESULT ConnectSampleGrabber(IGraphBuilder* pGraph, IPin* pPin, IPin** ppOutputPin)
{
    CComPtr<IQVPCCustomFilterFactory> pFactory;
    QV_RETURN_IF_FAILED(pFactory.CoCreateInstance(CLSID_QVPCCustomFilterFactory));
    CComPtr<IUnknown> pObject;
    QV_RETURN_IF_FAILED(pFactory->CreateAudioSampleGrabberFilter(&pObject));
    CComPtr<IBaseFilter> pGrabber;
    QV_RETURN_IF_FAILED(pObject.QueryInterface(&pGrabber));

    // The filter has to join the graph before the graph can connect its pins.
    QV_RETURN_IF_FAILED(pGraph->AddFilter(pGrabber, L"Zolt Audio Sample Grabber"));
    QV_RETURN_IF_FAILED(
        DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorTypeDirect(pGraph, pPin, pGrabber, GUID_NULL));
    // The input is connected by now, and the output pin is written only in this last step, so an
    // earlier failure leaves it null.
    return DirectShowHelper::FindFirstUnconnectedPinByMajorType(pGrabber, PINDIR_OUTPUT, GUID_NULL, ppOutputPin);
}

// Unlike the sample grabber, this connection is not limited to a direct one, so the graph may put
// other filters in between.
HRESULT ConnectTransformFilter(IGraphBuilder* pGraph, IPin* pPin, REFCLSID clsid, const wchar_t* pszName,
                               IPin** ppOutputPin, IBaseFilter** ppFilter)
{
    CComPtr<IBaseFilter> pFilter;
    QV_RETURN_IF_FAILED(DirectShowHelper::AddFilterByCLSID(pGraph, clsid, pszName, &pFilter));
    QV_RETURN_IF_FAILED(DirectShowHelper::ConnectPinToFirstUnconnectedPinByMajorType(pGraph, pPin, pFilter, GUID_NULL));
    QV_RETURN_IF_FAILED(DirectShowHelper::FindFirstPinByMajorType(pFilter, PINDIR_OUTPUT, GUID_NULL, ppOutputPin));
    // The caller gets a reference of its own to the filter, and only once every step has
    // succeeded. A null ppFilter means that the caller does not need it.
    return ppFilter ? pFilter.CopyTo(ppFilter) : S_OK;
}

} // namespace

namespace CHH
{

HRESULT AddAudioSampleGrabber(IGraphBuilder* pGraph, IPin* pPin, IPin** ppOutputPin)
{
    QV_RETURN_IF_NULL_OUT(ppOutputPin);
    *ppOutputPin = nullptr;
    QV_RETURN_IF_NULL(pGraph);

    const HRESULT hr = ConnectSampleGrabber(pGraph, pPin, ppOutputPin);
    // Only a warning, because a caller can go on without the grabber: RenderAudio then uses its
    // original pin.
    if (FAILED(hr))
        QV_LOG_WARNING(L"Could not append audio sample graber filter");
    return hr;
}

HRESULT AppendTransformFilter(IGraphBuilder* pGraph, IPin* pPin, REFCLSID clsid, const wchar_t* pszName,
                              IPin** ppOutputPin, IBaseFilter** ppFilter)
{
    QV_RETURN_IF_NULL_OUT(ppOutputPin);
    *ppOutputPin = nullptr;
    QV_RETURN_IF_NULL(pGraph);
    QV_RETURN_IF_NULL(pPin);
    QV_RETURN_IF_NULL(pszName);

    const HRESULT hr = ConnectTransformFilter(pGraph, pPin, clsid, pszName, ppOutputPin, ppFilter);
    // An empty name is replaced by the class ID in the log. The temporary string from GuidToString
    // lives until the whole call has ended, so its pointer stays valid that long.
    if (FAILED(hr))
        QV_LOG_WARNING(L"Could not append transform filter: %s", *pszName ? pszName : GuidToString(clsid).c_str());
    return hr;
}

bool LogCanOverrideSettingsByQuery(bool bNeverAsk)
{
    // The numbers are the positions of the answers in the semicolon-separated text below, so they
    // have to change along with it.
    constexpr long kYes = 0;
    constexpr long kNo = 1;
    const long lAnswer = QVRuntimeLogger::AskDebugQuestion(
        QVRuntimeLogger::Severity::Info, QV_CALL_SITE,
        L"Would you like to override some general default behavior of the playback component by means of questions "
        L"like this?",
        L"Yes, ask me to override different settings;No, use the default behavior always", kNo, true);
    return !bNeverAsk && lAnswer == kYes;
}

double Clamp(double dblValue, double dblMinimum, double dblMaximum)
{
    // The lower limit is tested first, which settles what reversed limits give: with minimum 10
    // and maximum 0, the value 5 gives 10 and the value 15 gives 0.
    if (dblMinimum > dblValue)
        return dblMinimum;
    // A NaN value fails both comparisons and comes back unchanged.
    return dblValue > dblMaximum ? dblMaximum : dblValue;
}

} // namespace CHH

double SquareInterpolation(double x1, double y1, double x2, double y2, double x3, double y3, double x)
{
    // Equal x values would make a divisor below zero. The points need no particular order, and x
    // may lie outside them.
    if (x1 == x2 || x1 == x3 || x2 == x3)
    {
        QV_LOG_WARNING(L"The linear equation is not uniquely solvable");
        // 0.0 can also be a genuine result, so only the log tells the two cases apart.
        return 0.0;
    }
    // Lagrange's form, which meets the three points exactly.
    const auto weight = [x](double own, double other1, double other2) {
        // Each weight is 1 at its own point and 0 at the other two. For (0,1), (1,3), (2,7) at x =
        // 3 the weights are 1, -3 and 3, which gives 1 - 9 + 21 = 13.
        return (x - other1) * (x - other2) / ((own - other1) * (own - other2));
    };
    return y1 * weight(x1, x2, x3) + y2 * weight(x2, x1, x3) + y3 * weight(x3, x1, x2);
}
