/*
 * Puts a caption decoder's services and display settings behind one COM object.
 * CreateClosedCaptionControl makes the object and Initialize fills it: it takes two interfaces
 * from the same filter, copies the services into a sorted list and finds the current one in it.
 * From then on the list answers the service queries by index, while display calls go on to the
 * decoder, converted where the two sides differ, as with LOGFONTW heights and the decoder's three
 * font sizes. Initialize has to succeed before the object is used, because the forwarding methods
 * call through both interfaces without a null check.
 */
#include "ContentHandlerBase/Engine/Video/Captions/ClosedCaptionControl.h"

#include "ContentHandlerBase/Engine/Video/ZeroOutputs.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>
#include <cstring>

namespace
{
// Five LONGs, eight BYTEs and 32 WCHARs make 20 + 8 + 64 = 92 bytes. SetFont and GetFont compare
// the caller's size with this number but copy sizeof(LOGFONTW) bytes, so the two must agree.
constexpr long kLogFontSize = 92;
static_assert(sizeof(LOGFONTW) == kLogFontSize);

constexpr double kFullOpacity = 255.0;

// Two services lead the list; the others keep the decoder's order.
int ListRank(long lServiceId)
{
    // Ids 3, 64, 1, 2 are listed as 1, 64, 3, 2: the equal ranks of 3 and 2 leave their order to
    // the stable sort.
    return lServiceId == 1 ? 0 : lServiceId == 64 ? 1 : 2;
}

KyCaptionFontSize FontSizeOf(LONG lFontHeight)
{
    // A LOGFONT height may be negative, so the sign is dropped, in 64 bits because the smallest
    // LONG has no positive counterpart in 32. A height of -12 becomes 12, which is Medium.
    const LONGLONG height = std::llabs(lFontHeight);
    return height <= 10 ? KyCaptionFontSize_Small : height <= 15 ? KyCaptionFontSize_Medium : KyCaptionFontSize_Large;
}

LONG FontHeightOf(long lFontSize)
{
    // Each height lies in the range that FontSizeOf maps back to the same size: 8 is Small, 14
    // Medium, 20 Large. A size that is none of the three reads as Medium.
    return lFontSize == KyCaptionFontSize_Small ? 8 : lFontSize == KyCaptionFontSize_Large ? 20 : 14;
}

bool IsOpacity(double dblOpacity)
{
    // NaN fails these comparisons, so it is refused along with values out of range.
    return dblOpacity >= 0.0 && dblOpacity <= 1.0;
}
} // namespace

// The function try block covers Initialize too, whose service list can throw when memory runs out.
// *ppControl is set as the last step, so after a failure it is still null.
HRESULT CQVPCClosedCaptionControl::CreateClosedCaptionControl(IBaseFilter* pFilter,
                                                              IQVPCRTClosedCaptionControl** ppControl)
try
{
    QV_RETURN_IF_NULL_OUT(ppControl);
    *ppControl = nullptr;
    QV_RETURN_IF_NULL(pFilter);

    CComPtr<CQVPCClosedCaptionControl> pControl;
    QV_RETURN_IF_FAILED(CreateComObject(&pControl));
    QV_RETURN_IF_FAILED(pControl->Initialize(pFilter));
    *ppControl = pControl.Detach();
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CQVPCClosedCaptionControl::Initialize(IBaseFilter* pFilter)
{
    QV_RETURN_IF_FAILED(pFilter->QueryInterface(IID_PPV_ARGS(&m_pDisplay)));
    QV_RETURN_IF_FAILED(pFilter->QueryInterface(IID_PPV_ARGS(&m_pService)));

    long lCount = 0;
    QV_RETURN_IF_FAILED(m_pService->GetServiceCount(&lCount));
    for (long lIndex = 0; lIndex < lCount; ++lIndex)
    {
        long lId = 0;
        CComBSTR bstrName;
        QV_RETURN_IF_FAILED(m_pService->GetService(lIndex, &lId, &bstrName));
        m_services.push_back({lId, bstrName.m_str ? bstrName.m_str : L""});
    }
    // This has to come before the current service is looked up, since m_lCurrentService is an
    // index into the sorted list and not the decoder's own index.
    std::ranges::stable_sort(m_services, {}, [](const Service& service) { return ListRank(service.lId); });

    long lCurrentId = 0;
    CComBSTR bstrCurrentName;
    QV_RETURN_IF_FAILED(m_pService->GetCurrentService(&lCurrentId, &bstrCurrentName));
    for (long lIndex = 0; lIndex < lCount; ++lIndex)
    {
        // If no id matches, the index keeps its initial 0; for an empty list that is not a valid
        // index.
        if (m_services[lIndex].lId == lCurrentId)
            m_lCurrentService = lIndex;
    }
    return S_OK;
}

bool CQVPCClosedCaptionControl::IsServiceIndex(long lIndex) const
{
    return lIndex >= 0 && lIndex < std::ssize(m_services);
}

STDMETHODIMP CQVPCClosedCaptionControl::GetServiceCount(long* plCount)
{
    QV_RETURN_IF_NULL_OUT(plCount);
    *plCount = static_cast<long>(m_services.size());
    return S_OK;
}

STDMETHODIMP CQVPCClosedCaptionControl::GetCurrentService(long* plIndex)
{
    // Answers from the remembered index without asking the decoder.
    QV_RETURN_IF_NULL_OUT(plIndex);
    *plIndex = m_lCurrentService;
    return S_OK;
}

STDMETHODIMP CQVPCClosedCaptionControl::SetCurrentService(long lIndex)
{
    QV_RETURN_IF_FALSE(IsServiceIndex(lIndex), E_INVALIDARG);
    // The decoder knows services by id, so the list index is translated first. The index is
    // remembered after the decoder has accepted the change; a refused one leaves the old index in
    // place.
    const HRESULT hr = QV_LOG_IF_FAILED(m_pService->SetCurrentService(m_services[lIndex].lId));
    if (SUCCEEDED(hr))
        m_lCurrentService = lIndex;
    return hr;
}

STDMETHODIMP CQVPCClosedCaptionControl::SetDisplayState(VARIANT_BOOL bDisplay)
{
    return m_pDisplay->SetDisplayState(bDisplay);
}

STDMETHODIMP CQVPCClosedCaptionControl::GetDisplayState(VARIANT_BOOL* pbDisplay)
{
    QV_RETURN_IF_NULL_OUT(pbDisplay);
    *pbDisplay = VARIANT_FALSE;
    return m_pDisplay->GetDisplayState(pbDisplay);
}

STDMETHODIMP CQVPCClosedCaptionControl::GetServiceId(long lIndex, long* plServiceId)
{
    QV_RETURN_IF_NULL_OUT(plServiceId);
    *plServiceId = 0;
    QV_RETURN_IF_FALSE(IsServiceIndex(lIndex), E_INVALIDARG);
    *plServiceId = m_services[lIndex].lId;
    return S_OK;
}

STDMETHODIMP CQVPCClosedCaptionControl::GetServiceName(long lIndex, BSTR* pbstrName)
{
    QV_RETURN_IF_NULL_OUT(pbstrName);
    *pbstrName = nullptr;
    QV_RETURN_IF_FALSE(IsServiceIndex(lIndex), E_INVALIDARG);
    *pbstrName = SysAllocString(m_services[lIndex].name.c_str());
    // An empty name still yields a non-null BSTR, so null means that memory ran out. The caller
    // frees the string.
    return *pbstrName ? S_OK : E_OUTOFMEMORY;
}

STDMETHODIMP CQVPCClosedCaptionControl::SetFont(long lSize, BYTE* pLogFont)
{
    QV_RETURN_IF_FALSE(lSize == kLogFontSize, E_INVALIDARG);
    QV_RETURN_IF_NULL(pLogFont);

    LOGFONTW font;
    std::memcpy(&font, pLogFont, sizeof(font)); // A byte array need not be aligned.
    CComBSTR bstrFaceName;
    // A face name may fill all LF_FACESIZE characters without a terminator, so the search for its
    // end is bounded.
    bstrFaceName.Attach(SysAllocStringLen(font.lfFaceName, static_cast<UINT>(wcsnlen(font.lfFaceName, LF_FACESIZE))));
    return m_pDisplay->SetFont(bstrFaceName, FontSizeOf(font.lfHeight));
}

STDMETHODIMP CQVPCClosedCaptionControl::GetFont(long lSize, BYTE* pLogFont)
{
    QV_RETURN_IF_FALSE(lSize == kLogFontSize, E_INVALIDARG);
    QV_RETURN_IF_NULL_OUT(pLogFont);

    CComBSTR bstrFaceName;
    long lFontSize = KyCaptionFontSize_Medium;
    // A failure does not end the method here: the buffer is still filled, with an empty name if
    // none came back, and the failure is returned at the end.
    const HRESULT hr = m_pDisplay->GetFont(&bstrFaceName, &lFontSize);

    LOGFONTW font;
    // The caller's structure is read first so that fields the decoder has no counterpart for, such
    // as weight and italics, go back unchanged.
    std::memcpy(&font, pLogFont, sizeof(font));
    lstrcpynW(font.lfFaceName, bstrFaceName.m_str ? bstrFaceName.m_str : L"", LF_FACESIZE);
    font.lfHeight = FontHeightOf(lFontSize);
    std::memcpy(pLogFont, &font, sizeof(font));
    return hr;
}

STDMETHODIMP CQVPCClosedCaptionControl::SetCaptionColor(long lColor, double dblOpacity)
{
    QV_RETURN_IF_FALSE(lColor >= 0, E_INVALIDARG);
    QV_RETURN_IF_FALSE(IsOpacity(dblOpacity), E_INVALIDARG);
    // The opacity is checked but not forwarded; SetCaptionOpacity is the method that sends one.
    return m_pDisplay->SetColor(lColor);
}

STDMETHODIMP CQVPCClosedCaptionControl::GetCaptionColor(long* plColor, double* pdblOpacity)
{
    if (!ZeroOutputs(plColor, pdblOpacity))
        return E_POINTER;
    return m_pDisplay->GetColor(plColor);
}

STDMETHODIMP CQVPCClosedCaptionControl::SetCaptionOpacity(long /*lColor*/, double dblOpacity)
{
    QV_RETURN_IF_FALSE(IsOpacity(dblOpacity), E_INVALIDARG);
    // The cast drops the fraction: 0.5 gives 127.5 and is sent as 127, which GetCaptionOpacity
    // returns as about 0.498.
    return m_pDisplay->SetOpacity(static_cast<long>(dblOpacity * kFullOpacity));
}

STDMETHODIMP CQVPCClosedCaptionControl::GetCaptionOpacity(long* plColor, double* pdblOpacity)
{
    if (!ZeroOutputs(plColor, pdblOpacity))
        return E_POINTER;
    long lOpacity = 0;
    const HRESULT hr = m_pDisplay->GetOpacity(&lOpacity);
    *pdblOpacity = lOpacity / kFullOpacity;
    return hr;
}

STDMETHODIMP CQVPCClosedCaptionControl::SetAlwaysOnOptionA(VARIANT_BOOL bOn)
{
    // The option is permanently on, so switching it on succeeds without doing anything and
    // switching it off is refused.
    return bOn ? S_OK : E_NOTIMPL;
}

STDMETHODIMP CQVPCClosedCaptionControl::GetAlwaysOnOptionA(VARIANT_BOOL* pbOn)
{
    QV_RETURN_IF_NULL_OUT(pbOn);
    *pbOn = VARIANT_TRUE;
    return S_OK;
}

STDMETHODIMP CQVPCClosedCaptionControl::SetAlwaysOnOptionB(VARIANT_BOOL bOn)
{
    return SetAlwaysOnOptionA(bOn);
}

STDMETHODIMP CQVPCClosedCaptionControl::GetAlwaysOnOptionB(VARIANT_BOOL* pbOn)
{
    return GetAlwaysOnOptionA(pbOn);
}
