#include "ContentHandlers/File/Selection/QVPCElementSelectionFile.h"

#include "Outside/AudioFilters.h"
#include "Outside/RateControl.h"
#include "RuntimeLogger/StringManager.h"

#include <algorithm>

using namespace QVPC::ElementSelection;

namespace
{
HRESULT ReadName(IMediaNavigationInfo2* pInfo, long lChapter, BSTR* pbstrName)
{
    return pInfo->GetChapterName(lChapter, pbstrName);
}

HRESULT ReadName(IMediaNavigationInfo* pInfo, long lChapter, BSTR* pbstrName)
{
    long lLength = 0;
    QV_PASS_FAILURE(pInfo->GetChapterName(lChapter, nullptr, &lLength));
    if (lLength < 0)
        return E_FAIL;

    std::string name(static_cast<size_t>(lLength) + 1, '\0');
    QV_PASS_FAILURE(pInfo->GetChapterName(lChapter, name.data(), &lLength));
    return CopyOut(ToWide(name.c_str(), CP_THREAD_ACP), pbstrName);
}
} // namespace

CQVPCElementSelectionFile::CQVPCElementSelectionFile(std::wstring_view name, FileSelectionCallbacks callbacks,
                                                     CQVPCElementSelection* pParent, long lParentElementIndex)
    : CQVPCElementSelection(name, pParent, lParentElementIndex), m_callbacks(std::move(callbacks))
{
}

HRESULT CQVPCElementSelectionFile::_GetElementCount(long* plCount)
{
    if (IsNamed(CustomChapters))
        return PresetOut(plCount, ElementCount());
    if (IsNamed(AudioPrimary))
        return CountAudioStreams(plCount);
    if (!IsNamed(Titles) && !IsNamed(Chapters))
        return E_NOTIMPL;

    long lChapters = 0;
    QV_PASS_FAILURE(ReadNavigation([&](auto* pInfo) { return pInfo->GetChapterCount(&lChapters); }));
    // A file with chapters counts as one title.
    *plCount = IsNamed(Titles) && lChapters != 0 ? 1 : lChapters;
    return S_OK;
}

HRESULT CQVPCElementSelectionFile::CountSwitchedAudioStreams(long* plCount)
{
    const auto pSwitch = Find<IKyStreamSwitch>();
    if (!pSwitch)
        return S_FALSE;

    long lInputs = 0;
    QV_PASS_FAILURE(pSwitch->GetInputCount(&lInputs));
    *plCount = std::max(lInputs, 1L) - 1; // One input is always a spare.
    return S_OK;
}

HRESULT CQVPCElementSelectionFile::_GetCurrentElementIndex(long* plIndex)
{
    *plIndex = 0;
    if (IsNamed(Titles))
        return S_OK;
    if (!IsNamed(AudioPrimary))
        return E_NOTIMPL;

    if (const auto pSwitch = Find<IKyStreamSwitch>())
        return pSwitch->GetSelectedInput(plIndex);
    long lCount = 0;
    return ReadNavigation([&](auto* pInfo) { return pInfo->GetCurrentAudio(&lCount, plIndex); });
}

HRESULT CQVPCElementSelectionFile::_GetElementName(long lIndex, BSTR* pbstrName)
{
    return IsNamed(Chapters) ? ReadChapterName(lIndex, pbstrName) : E_NOTIMPL;
}

HRESULT CQVPCElementSelectionFile::ReadChapterName(long lIndex, BSTR* pbstrName)
{
    return ReadNavigation([&](auto* pInfo) { return ReadName(pInfo, lIndex + 1, pbstrName); });
}

// A splitter changes its audio stream only at normal speed; the sound switcher does so at any.
HRESULT CQVPCElementSelectionFile::_CanSelectElement(long, VARIANT_BOOL* pbCanSelect)
{
    if (!IsNamed(AudioPrimary) || Find<IKyStreamSwitch>())
        return E_NOTIMPL;

    double dblRate = 0.0;
    *pbCanSelect = ToVariantBool(SUCCEEDED(Call(&IAviSeeking::GetRate, &dblRate)) && dblRate == 1.0);
    return S_OK;
}

HRESULT CQVPCElementSelectionFile::_SelectElement(long lIndex)
{
    if (IsNamed(CustomChapters))
    {
        const LONGLONG llTime = GetCustomChapterTime(lIndex);
        LONGLONG llReached = 0;
        return llTime < 0 ? S_OK : m_callbacks.seek(llTime, &llReached);
    }
    if (IsNamed(Chapters))
        return Call(&IMediaNavigationControl::PlayChapter, lIndex + 1);
    if (!IsNamed(AudioPrimary))
        return E_NOTIMPL;

    if (const auto pSwitch = Find<IKyStreamSwitch>())
        return pSwitch->SelectInput(lIndex);
    return Call(&IMediaNavigationControl::SelectAudioStream, lIndex);
}

LONGLONG CQVPCElementSelectionFile::GetCustomChapterTime(long lIndex)
{
    CComVariant varTime;
    GetElementProperty(lIndex, QVPCElementProperty_ChapterTime, &varTime);
    return varTime.vt == VT_I8 || varTime.vt == VT_UI8 ? varTime.llVal : -1;
}

HRESULT CQVPCElementSelectionFile::_GetElementSubSelection(long lIndex, IUnknown** ppSubSelection)
{
    return IsNamed(Titles) ? CreateChapters(lIndex, ppSubSelection) : E_NOTIMPL;
}
