// The engine's IQVPCRTDebugInfo. Of the identifiers it publishes, it fills the audio ones.
#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"

#include "ContentHandlerBase/Engine/Information/AudioStreamTrace.h"
#include "Public/Ids/Diagnostics.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/StringManager.h"

#include <algorithm>
#include <span>

namespace
{
using namespace QVPC::DebugInfo;

constexpr const wchar_t* g_strInfoIds[] = {
    VideoCodecName,
    VideoCodecFourCC,
    VideoCodecBitsPerSecond,
    VideoCodecResolutionX,
    VideoCodecResolutionY,
    VideoCodecAspectRatioX,
    VideoCodecAspectRatioY,
    VideoCodecFramerate,
    VideoCodecHWAEnabled,
    VideoRendererResolutionX,
    VideoRendererResolutionY,
    VideoRendererFramerate,
    VideoRendererTotalFrames,
    VideoRendererTotalFramesDisplayed,
    VideoRendererTotalFramesDropped,
    AudioCodecName,
    AudioCodecFourCC,
    AudioCodecBitsPerSecond,
    AudioCodecSamplesPerSecond,
    AudioCodecNumberOfChannels,
};
constexpr LONG kInfoIdCount = std::size(g_strInfoIds);
// Ties the order of the table to its meaning: the audio identifiers must stay the last five. Of
// the 20 entries they have the indexes 15 to 19, and another identifier added at the end would
// push AudioCodecName out of this span.
constexpr auto kAudioInfoIds = std::span(g_strInfoIds).last<5>();

// The caller has to set bAudio to false first, as it is only ever raised here. The list is read to
// its end even after a match, so an item that cannot be read fails the whole call.
HRESULT AsksForAudio(IQVCFConstStringList* pInfoIds, bool& bAudio)
{
    long lCount = 0;
    QV_RETURN_IF_FAILED(pInfoIds->GetCount(&lCount));
    for (long l = 0; l < lCount; ++l)
    {
        CComBSTR bstrValue;
        QV_RETURN_IF_FAILED(pInfoIds->GetItem(l, &bstrValue));
        bAudio = bAudio || std::ranges::find(kAudioInfoIds, bstrValue.View()) != kAudioInfoIds.end();
    }
    return S_OK;
}
} // namespace

// The valid indexes for GetDebugInfoId run from 0 to one less than this count.
STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetDebugInfoCount(LONG* plCount)
{
    QV_RETURN_IF_NULL_OUT(plCount);
    *plCount = kInfoIdCount;
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetDebugInfoId(LONG lIndex, BSTR* pbstrInfoId)
{
    // Cleared before the index is checked, so that a caller with a bad index does not find an old
    // pointer to free.
    if (pbstrInfoId)
        *pbstrInfoId = nullptr;
    QV_RETURN_UNLESS(lIndex >= 0 && lIndex < kInfoIdCount, E_INVALIDARG,
                     "(lIndex >= 0) && (lIndex < ARRAYSIZE(g_strInfoIds)) is false");
    QV_RETURN_IF_NULL_OUT(pbstrInfoId);
    QV_RETURN_IF_FAILED(CComUtils::AssignBSTR(pbstrInfoId, g_strInfoIds[lIndex]));
    return S_OK;
}

// Puts the identifier into a list of one and takes the way of GetDebugInfoMultiple, so both
// methods give the same values.
STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetDebugInfoSingle(BSTR bstrInfoId, VARIANT* pvValue)
{
    // VariantInit does not free earlier contents, so the caller must not pass a variant that still
    // owns something.
    if (pvValue)
        VariantInit(pvValue);
    QV_RETURN_IF_FALSE(!IsEmptyString(bstrInfoId), E_INVALIDARG);
    QV_RETURN_IF_NULL_OUT(pvValue);

    CComPtr<IQVCFStringList> pStringList;
    CComPtr<IQVCFConstStringList> pConstStringList;
    QV_RETURN_IF_FAILED(pStringList.CoCreateInstance(__uuidof(QVCFStringList)));
    QV_RETURN_IF_FAILED(pStringList->Add(bstrInfoId));
    QV_RETURN_IF_FAILED(pStringList->GetConstAccessor(&pConstStringList));

    CComPtr<IQVCFConstStringVariantDictionary> pDictionary;
    QV_RETURN_IF_FAILED(GetDebugInfoMultiple(pConstStringList, &pDictionary));
    // An identifier for which nothing was stored, a video one for example, gets whatever GetValue
    // answers for a missing key.
    QV_RETURN_IF_FAILED(pDictionary->GetValue(bstrInfoId, pvValue));
    return S_OK;
}

STDMETHODIMP CQVPCContentHandlerDirectShowBase::GetDebugInfoMultiple(IQVCFConstStringList* pInfoIds,
                                                                     IQVCFConstStringVariantDictionary** ppDictionary)
try
{
    if (ppDictionary)
        *ppDictionary = nullptr;
    QV_RETURN_IF_NULL(pInfoIds);
    QV_RETURN_IF_NULL_OUT(ppDictionary);

    std::vector<CComPtr<IBaseFilter>> filters;
    // Needed before it is known what is asked for, so a failure here fails questions without audio
    // as well.
    QV_RETURN_IF_FAILED(ListFilters(filters));
    CComPtr<IQVCFStringVariantDictionary> pDictionary;
    QV_RETURN_IF_FAILED(pDictionary.CoCreateInstance(__uuidof(QVCFStringVariantDictionary)));

    bool bAudio = false;
    if (const HRESULT hr = AsksForAudio(pInfoIds, bAudio); FAILED(hr))
        return hr;
    // One audio identifier brings in all the audio values that can be found: a caller that asks
    // for AudioCodecName alone may also get the number of channels.
    if (bAudio)
        DescribePlayingAudio(filters, m_filters, pDictionary); // A graph without audio gives an empty dictionary.

    return QV_LOG_IF_FAILED(pDictionary->GetConstAccessor(ppDictionary));
}
// No exception may cross the COM boundary, and the vector and the strings above can throw.
QV_CATCH_RETURN()
