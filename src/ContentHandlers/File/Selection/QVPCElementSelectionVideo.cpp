#include "ContentHandlers/File/Selection/QVPCElementSelectionVideo.h"

#include "ContentHandlerBase/Selection/StreamDescriptions.h"
#include "Outside/AudioFilters.h"
#include "Outside/GpuVideoEffects.h"

using namespace QVPC::ElementSelection;

namespace
{
constexpr long kSubtitleNameLength = 512;
constexpr LONG kDisplayRecordSize = 92;
constexpr LONG kDisplayFlagsMask = 0x3;

HRESULT VariantToBstr(const VARIANT& varValue, BSTR* pbstrText, LCID lcid)
{
    if (!pbstrText)
        return E_INVALIDARG;

    CComVariant varText;
    QV_PASS_FAILURE(VariantChangeTypeEx(&varText, const_cast<VARIANT*>(&varValue), lcid, VARIANT_ALPHABOOL, VT_BSTR));
    return CopyOut(BstrView(varText.bstrVal), pbstrText);
}

HRESULT CheckDisplayRecord(LONG cbRecord, const BYTE* pRecord)
{
    if (cbRecord != kDisplayRecordSize)
        return E_INVALIDARG;
    return pRecord ? S_OK : E_POINTER;
}
} // namespace

HRESULT CQVPCElementSelectionProviderVideo::AddElementSelections(const FileSelectionCallbacks& callbacks,
                                                                 const ChapterMarksCallback& setChapterMarks)
{
    const FileSelectionCallbacks bound = {Bind(callbacks.lookup), Bind(callbacks.seek)};
    const ChapterMarksCallback boundMarks = Bind(setChapterMarks);
    for (const wchar_t* pszName : {Titles, AudioPrimary, SubpicturePrimary, SubtitlesPrimary, Program, CustomChapters})
        QV_PASS_FAILURE(Add<CQVPCElementSelectionVideo>(pszName, bound, boundMarks));
    return S_OK;
}

CQVPCElementSelectionVideo::CQVPCElementSelectionVideo(std::wstring_view name, FileSelectionCallbacks callbacks,
                                                       ChapterMarksCallback setChapterMarks,
                                                       CQVPCElementSelection* pParent, long lParentElementIndex)
    : CQVPCElementSelectionFile(name, std::move(callbacks), pParent, lParentElementIndex),
      m_setChapterMarks(std::move(setChapterMarks))
{
}

HRESULT CQVPCElementSelectionVideo::CreateChapters(long lTitle, IUnknown** ppChapters)
{
    return CreateComObjectAs<CQVPCElementSelectionVideo>(ppChapters, Chapters, m_callbacks, m_setChapterMarks, this,
                                                         lTitle);
}

void CQVPCElementSelectionVideo::_OnElementPropertiesChanged()
{
    if (!IsNamed(CustomChapters))
        return;

    std::vector<LONGLONG> times;
    {
        const std::scoped_lock lock(m_lock);
        for (long lIndex = 0; lIndex < ElementCount(); ++lIndex)
            times.push_back(GetCustomChapterTime(lIndex));
    }
    m_setChapterMarks(times);
}

HRESULT CQVPCElementSelectionVideo::ReadSubpictureState(SubpictureState* pState)
{
    return ReadNavigation([&](auto* pInfo) {
        return pInfo->GetCurrentSubpicture(&pState->lCount, &pState->lCurrent, &pState->bDisabled);
    });
}

HRESULT CQVPCElementSelectionVideo::CountAudioStreams(long* plCount)
{
    const HRESULT hrSwitched = CountSwitchedAudioStreams(plCount);
    QV_PASS_FAILURE(hrSwitched);

    return ReadNavigation([&](auto* pInfo) {
        // A splitter that cannot count still feeds one stream to the decoder.
        if (long lCurrent = 0; hrSwitched == S_FALSE && FAILED(pInfo->GetCurrentAudio(plCount, &lCurrent)))
            *plCount = Find<IKyAudioControl>() ? 1 : 0;
        return DescribeAudioStreams(*plCount, pInfo, this);
    });
}

HRESULT CQVPCElementSelectionVideo::_GetElementCount(long* plCount)
{
    if (IsNamed(SubpicturePrimary))
    {
        SubpictureState state;
        QV_PASS_FAILURE(ReadSubpictureState(&state));
        *plCount = state.lCount;
        return ReadNavigation([&](auto* pInfo) { return DescribeSubpictureStreams(state.lCount, pInfo, this); });
    }
    if (IsNamed(SubtitlesPrimary))
        return CallIfPresent(&ISmartSubtitle::GetTrackCount, plCount);
    if (IsNamed(Program))
        return CallIfPresent(&IProgramSelect::GetProgramCount, plCount);
    return CQVPCElementSelectionFile::_GetElementCount(plCount);
}

HRESULT CQVPCElementSelectionVideo::_GetCurrentElementIndex(long* plIndex)
{
    *plIndex = 0;
    if (IsNamed(SubpicturePrimary))
    {
        SubpictureState state;
        QV_PASS_FAILURE(ReadSubpictureState(&state));
        return PresetOut(plIndex, state.lCurrent);
    }
    if (IsNamed(SubtitlesPrimary))
        return CallIfPresent(&ISmartSubtitle::GetCurrentTrack, plIndex);
    if (IsNamed(Program))
        return CallIfPresent(&IProgramSelect::GetCurrentProgram, plIndex);
    return CQVPCElementSelectionFile::_GetCurrentElementIndex(plIndex);
}

HRESULT CQVPCElementSelectionVideo::_GetElementName(long lIndex, BSTR* pbstrName)
{
    if (IsNamed(SubtitlesPrimary))
    {
        wchar_t szName[kSubtitleNameLength + 1] = {}; // The effect may fill its part without a terminator.
        QV_PASS_FAILURE(CallIfPresent(&ISmartSubtitle::GetTrackName, lIndex, szName, kSubtitleNameLength, 0));
        return CopyOut(szName, pbstrName);
    }
    if (IsNamed(AudioPrimary))
    {
        CComVariant varLanguage;
        QV_PASS_FAILURE(GetElementProperty(lIndex, QVPCElementProperty_Language, &varLanguage));
        return VariantToBstr(varLanguage, pbstrName, LOCALE_USER_DEFAULT);
    }
    return CQVPCElementSelectionFile::_GetElementName(lIndex, pbstrName);
}

HRESULT CQVPCElementSelectionVideo::_GetElementState(long, VARIANT_BOOL* pbState)
{
    if (IsNamed(SubpicturePrimary))
    {
        SubpictureState state;
        QV_PASS_FAILURE(ReadSubpictureState(&state));
        return PresetOut(pbState, ToVariantBool(!state.bDisabled));
    }
    if (IsNamed(SubtitlesPrimary))
    {
        BOOL bEnabled = FALSE;
        QV_PASS_FAILURE(CallIfPresent(&ISmartSubtitle::GetEnable, &bEnabled));
        return PresetOut(pbState, ToVariantBool(bEnabled));
    }
    return E_NOTIMPL;
}

HRESULT CQVPCElementSelectionVideo::_SetElementState(long, VARIANT_BOOL bState)
{
    const BOOL bShown = bState != VARIANT_FALSE;
    if (IsNamed(SubpicturePrimary))
        return Call(&IMediaNavigationControl::SetSubpictureState, bShown);
    if (IsNamed(SubtitlesPrimary))
        return CallIfPresent(&ISmartSubtitle::SetEnable, bShown);
    return E_NOTIMPL;
}

HRESULT CQVPCElementSelectionVideo::_SelectElement(long lIndex)
{
    if (IsNamed(SubpicturePrimary))
        return Call(&IMediaNavigationControl::SelectSubpictureStream, lIndex);
    if (IsNamed(SubtitlesPrimary))
        return CallIfPresent(&ISmartSubtitle::SetCurrentTrack, lIndex);
    if (IsNamed(Program))
        return CallIfPresent(&IProgramSelect::SelectProgram, lIndex);
    return CQVPCElementSelectionFile::_SelectElement(lIndex);
}

STDMETHODIMP CQVPCElementSelectionVideo::AddExternalSubpictures(IStream* pStream, BSTR bstrText)
{
    return pStream ? Call(&ISmartSubtitle::AddSubtitles, pStream, bstrText) : E_POINTER;
}

STDMETHODIMP CQVPCElementSelectionVideo::ClearExternalSubpictures()
{
    return Call(&ISmartSubtitle::ClearSubtitles);
}

STDMETHODIMP CQVPCElementSelectionVideo::SetDisplayValue1(LONG lValue)
{
    return Call(&ISmartSubtitle::SetDisplayValue1, lValue);
}

STDMETHODIMP CQVPCElementSelectionVideo::GetDisplayValue1(LONG* plValue)
{
    return plValue ? Call(&ISmartSubtitle::GetDisplayValue1, plValue) : E_POINTER;
}

STDMETHODIMP CQVPCElementSelectionVideo::SetDisplayRecord(LONG cbRecord, BYTE* pRecord)
{
    QV_PASS_FAILURE(CheckDisplayRecord(cbRecord, pRecord));
    return Call(&ISmartSubtitle::SetDisplayRecord, pRecord);
}

STDMETHODIMP CQVPCElementSelectionVideo::GetDisplayRecord(LONG cbRecord, BYTE* pRecord)
{
    QV_PASS_FAILURE(CheckDisplayRecord(cbRecord, pRecord));
    pRecord[0] = 0;
    return Call(&ISmartSubtitle::GetDisplayRecord, pRecord);
}

STDMETHODIMP CQVPCElementSelectionVideo::SetDisplayValue2(LONG lValue)
{
    return Call(&ISmartSubtitle::SetDisplayValue2, lValue);
}

STDMETHODIMP CQVPCElementSelectionVideo::GetDisplayValue2(LONG* plValue)
{
    return plValue ? Call(&ISmartSubtitle::GetDisplayValue2, plValue) : E_POINTER;
}

STDMETHODIMP CQVPCElementSelectionVideo::SetDisplayValue3(LONG lValue)
{
    return Call(&ISmartSubtitle::SetDisplayValue3, lValue);
}

STDMETHODIMP CQVPCElementSelectionVideo::GetDisplayValue3(LONG* plValue)
{
    return plValue ? Call(&ISmartSubtitle::GetDisplayValue3, plValue) : E_POINTER;
}

STDMETHODIMP CQVPCElementSelectionVideo::SetDisplayFlags(LONG lFlags)
{
    return Call(&ISmartSubtitle::SetDisplayFlags, lFlags & kDisplayFlagsMask);
}

STDMETHODIMP CQVPCElementSelectionVideo::GetDisplayFlags(LONG* plFlags)
{
    QV_PASS_FAILURE(PresetOut(plFlags));

    LONG lFlags = 0;
    const HRESULT hr = Call(&ISmartSubtitle::GetDisplayFlags, &lFlags);
    if (SUCCEEDED(hr))
        *plFlags = lFlags & kDisplayFlagsMask;
    return hr;
}
