// The provider's short cuts to its angle, subpicture and audio selections.
#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"

using QVPC::ElementSelection::Angles;
using QVPC::ElementSelection::AudioPrimary;
using QVPC::ElementSelection::SubpicturePrimary;

namespace
{
using Selection = CQVPCElementSelection;

HRESULT ReadText(Selection& selection, long lIndex, QVPCElementPropertyId id, BSTR* pbstrText)
{
    if (FAILED(PresetOut(pbstrText)))
        return E_FAIL;

    CComVariant varValue;
    QV_PASS_FAILURE(selection.GetElementProperty(lIndex, id, &varValue));
    if (varValue.vt != VT_BSTR)
        return DISP_E_TYPEMISMATCH;
    return varValue.bstrVal ? CopyOut(BstrView(varValue.bstrVal), pbstrText) : S_OK;
}

HRESULT ReadNumber(Selection& selection, long lIndex, QVPCElementPropertyId id, long* plNumber)
{
    if (!plNumber)
        return E_FAIL;

    CComVariant varValue;
    selection.GetElementProperty(lIndex, id, &varValue);
    *plNumber = varValue.vt == VT_EMPTY ? 0 : varValue.lVal;
    return S_OK;
}

// -1 when the selection cannot tell.
long CurrentElement(Selection& selection)
{
    long lIndex = -1;
    selection.GetCurrentElement(&lIndex);
    return lIndex;
}
} // namespace

template <class Call, class... Args>
HRESULT CQVPCElementSelectionProvider::Forward(std::wstring_view name, Call call, Args... args)
{
    const std::scoped_lock lock(m_lock);
    const auto pSelection = Registered(name);
    return pSelection ? std::invoke(call, *pSelection.p, args...) : E_FAIL;
}

STDMETHODIMP CQVPCElementSelectionProvider::GetAngleCount(long* plCount)
{
    return Forward(Angles, &Selection::GetElementCount, plCount);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetCurrentAngle(long* plIndex)
{
    return Forward(Angles, &Selection::GetCurrentElement, plIndex);
}

STDMETHODIMP CQVPCElementSelectionProvider::CanSelectAngle(long lIndex, VARIANT_BOOL* pbCanSelect)
{
    return Forward(Angles, &Selection::CanSelectElement, lIndex, pbCanSelect);
}

STDMETHODIMP CQVPCElementSelectionProvider::SelectAngle(long lIndex)
{
    return Forward(Angles, &Selection::SelectElement, lIndex);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetSubpictureDisplayCount(long* plCount)
{
    return PresetOut(plCount, 1);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetSubpictureDisplay(long lIndex, IQVPCRTSubpictureStreamSelect** ppDisplay)
{
    QV_PASS_FAILURE(PresetOut(ppDisplay));
    return lIndex == 0 ? GetUnknown()->QueryInterface(IID_PPV_ARGS(ppDisplay)) : E_INVALIDARG;
}

STDMETHODIMP CQVPCElementSelectionProvider::GetSubpictureStreamCount(long* plCount)
{
    return Forward(SubpicturePrimary, &Selection::GetElementCount, plCount);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetCurrentSubpictureStream(long* plIndex)
{
    return Forward(SubpicturePrimary, &Selection::GetCurrentElement, plIndex);
}

STDMETHODIMP CQVPCElementSelectionProvider::CanSelectSubpictureStream(long lIndex, VARIANT_BOOL* pbCanSelect)
{
    return Forward(SubpicturePrimary, &Selection::CanSelectElement, lIndex, pbCanSelect);
}

STDMETHODIMP CQVPCElementSelectionProvider::SelectSubpictureStream(long lIndex)
{
    return Forward(SubpicturePrimary, &Selection::SelectElement, lIndex);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetSubpictureStreamLanguage(long lIndex, BSTR* pbstrLanguage)
{
    return Forward(SubpicturePrimary, ReadText, lIndex, QVPCElementProperty_Language, pbstrLanguage);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetSubpictureStreamLcid(long lIndex, long* plLcid)
{
    return Forward(SubpicturePrimary, ReadNumber, lIndex, QVPCElementProperty_Lcid, plLcid);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetSubpictureStreamLanguageExtension(long lIndex, BSTR* pbstrExtension)
{
    return Forward(SubpicturePrimary, ReadText, lIndex, QVPCElementProperty_LanguageExtension, pbstrExtension);
}

STDMETHODIMP CQVPCElementSelectionProvider::SetSubpictureState(VARIANT_BOOL bShown)
{
    return Forward(SubpicturePrimary,
                   [&](Selection& selection) { return selection.SetElementState(CurrentElement(selection), bShown); });
}

STDMETHODIMP CQVPCElementSelectionProvider::GetSubpictureState(VARIANT_BOOL* pbShown)
{
    return Forward(SubpicturePrimary,
                   [&](Selection& selection) { return selection.GetElementState(CurrentElement(selection), pbShown); });
}

STDMETHODIMP CQVPCElementSelectionProvider::GetAudioStreamCount(long* plCount)
{
    return Forward(AudioPrimary, &Selection::GetElementCount, plCount);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetCurrentAudioStream(long* plIndex)
{
    return Forward(AudioPrimary, &Selection::GetCurrentElement, plIndex);
}

STDMETHODIMP CQVPCElementSelectionProvider::CanSelectAudioStream(long lIndex, VARIANT_BOOL* pbCanSelect)
{
    return Forward(AudioPrimary, &Selection::CanSelectElement, lIndex, pbCanSelect);
}

STDMETHODIMP CQVPCElementSelectionProvider::SelectAudioStream(long lIndex)
{
    return Forward(AudioPrimary, &Selection::SelectElement, lIndex);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetAudioStreamLanguage(long lIndex, BSTR* pbstrLanguage)
{
    return Forward(AudioPrimary, ReadText, lIndex, QVPCElementProperty_Language, pbstrLanguage);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetAudioStreamLcid(long lIndex, long* plLcid)
{
    return Forward(AudioPrimary, ReadNumber, lIndex, QVPCElementProperty_Lcid, plLcid);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetAudioStreamLanguageExtension(long lIndex, BSTR* pbstrExtension)
{
    return Forward(AudioPrimary, ReadText, lIndex, QVPCElementProperty_LanguageExtension, pbstrExtension);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetAudioStreamFormat(long lIndex, BSTR* pbstrFormat, BSTR* pbstrReserved)
{
    PresetOut(pbstrReserved);
    return Forward(AudioPrimary, ReadText, lIndex, QVPCElementProperty_AudioFormat, pbstrFormat);
}

STDMETHODIMP CQVPCElementSelectionProvider::GetAudioStreamAttributes(long lIndex, long* plFrequency, long* plChannels,
                                                                     long* plBitsPerSample)
{
    return Forward(AudioPrimary, [&](Selection& selection) {
        ReadNumber(selection, lIndex, QVPCElementProperty_SamplingFrequency, plFrequency);
        ReadNumber(selection, lIndex, QVPCElementProperty_Channels, plChannels);
        ReadNumber(selection, lIndex, QVPCElementProperty_BitsPerSample, plBitsPerSample);
        return S_OK;
    });
}
