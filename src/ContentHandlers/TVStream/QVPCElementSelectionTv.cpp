/*
 * Offers the audio streams of the current channel as elements, numbered by their place in
 * m_vecAudioPidList. Counting rebuilds that list from the PIDs of the channel stream and asks the
 * demultiplexer which one is current; selecting turns a number back into a PID and gives it to the
 * demultiplexer. The languages come from another source, the demultiplexer's own PID list, and are
 * matched to the elements by PID. A number is therefore good only for the list of the latest
 * count.
 */
#include "ContentHandlers/TVStream/QVPCElementSelectionTv.h"

#include "ContentHandlers/TVStream/ChannelPids.h"
#include "ContentHandlers/TVStream/LanguageTags.h"
#include "Platform/Com/DirectShow.h"
#include "RuntimeLogger/Log.h"

#include <algorithm>
#include <mlang.h>

HRESULT CQVPCElementSelectionProviderTv::AddElementSelections(
    const FilterLookup& lookup, const CQVPCElementSelectionTv::ChannelStreamGetter& getCurrentChannelStream)
{
    return Add<CQVPCElementSelectionTv>(QVPC::ElementSelection::AudioPrimary, Bind(lookup),
                                        Bind(getCurrentChannelStream));
}

CQVPCElementSelectionTv::CQVPCElementSelectionTv(std::wstring_view name, FilterLookup findFilterInterface,
                                                 ChannelStreamGetter getCurrentChannelStream)
    : CQVPCElementSelection(name), m_funcFindFilterInterface(std::move(findFilterInterface)),
      m_funcGetCurrentChannelStream(std::move(getCurrentChannelStream))
{
}

HRESULT CQVPCElementSelectionTv::_GetElementCount(long* plCount)
{
    CComPtr<IQVTVChannelStream> pChannelStream;
    // Without a channel stream the call succeeds and leaves *plCount untouched, so the caller must
    // have set it before.
    if (FAILED(m_funcGetCurrentChannelStream(&pChannelStream)))
        return S_OK;
    if (!IsNamed(QVPC::ElementSelection::AudioPrimary))
        return E_NOTIMPL;

    ReadAudioPids(pChannelStream); // What could be read counts.
    *plCount = static_cast<long>(m_vecAudioPidList.size());
    return S_OK;
}

HRESULT CQVPCElementSelectionTv::ReadAudioPids(IQVTVChannelStream* pChannelStream)
{
    // Emptied first, so that a failure below leaves no elements and no current one instead of
    // those of the former channel.
    m_vecAudioPidList.clear();
    m_lCurrentIndex = -1;

    CComPtr<IKyDemultiplexer> pDemultiplexer;
    QV_RETURN_IF_FAILED(m_funcFindFilterInterface(IID_PPV_ARGS(&pDemultiplexer)));
    long lCurrentPid = 0;
    QV_RETURN_IF_FAILED(pDemultiplexer->get_AudioPid(&lCurrentPid));

    std::vector<ChannelPid> pids;
    // The result is kept for the end: PIDs that were read before a failure still become elements.
    const HRESULT hr = ReadChannelPids(pChannelStream, pids);
    for (const ChannelPid& entry : pids)
    {
        if (entry.eStreamType == QVTVStreamType_Audio)
            m_vecAudioPidList.push_back(entry.lPid);
    }
    m_lCurrentIndex = IndexOfPid(lCurrentPid);
    return hr;
}

long CQVPCElementSelectionTv::IndexOfPid(long lPid) const
{
    // With the PIDs 101, 102 and 103 in the list, 102 gives 1, and 200 gives -1, which
    // ReadAudioPids stores as "no current element".
    const auto found = std::ranges::find(m_vecAudioPidList, lPid);
    return found != m_vecAudioPidList.end() ? static_cast<long>(found - m_vecAudioPidList.begin()) : -1;
}

HRESULT CQVPCElementSelectionTv::_SelectElement(long lNumber)
{
    if (!IsNamed(QVPC::ElementSelection::AudioPrimary))
        return E_NOTIMPL;
    // Before the first count the list is empty, and every number is refused.
    if (lNumber < 0 || lNumber >= std::ssize(m_vecAudioPidList))
        return E_INVALIDARG;

    CComPtr<IKyDemultiplexer> pDemultiplexer;
    QV_RETURN_IF_FAILED(m_funcFindFilterInterface(IID_PPV_ARGS(&pDemultiplexer)));
    return QV_LOG_IF_FAILED(pDemultiplexer->put_AudioPid(m_vecAudioPidList[lNumber]));
}

STDMETHODIMP CQVPCElementSelectionTv::GetElementInfo(long lIndex, IQVPCRTElementInfo** ppInfo)
try
{
    // Held until the base class has answered, so that no other call under this lock changes the
    // elements between the refresh and the answer.
    const std::scoped_lock lock(m_lock);
    // Languages are an extra: a failed refresh does not fail the call. For an index out of range
    // they are left alone, and the base class decides on the answer.
    if (SUCCEEDED(RefreshEnabled()) && Contains(lIndex))
        RefreshLanguages();
    return CQVPCElementSelection::GetElementInfo(lIndex, ppInfo);
}
QV_CATCH_RETURN()

HRESULT CQVPCElementSelectionTv::RefreshLanguages()
{
    // A stream without a language must not keep that of the former channel's stream in its place.
    for (long lIndex = 0; lIndex < ElementCount(); ++lIndex)
    {
        RemoveElementProperty(lIndex, QVPCElementProperty_Language);
        RemoveElementProperty(lIndex, QVPCElementProperty_Lcid);
    }

    CComPtr<IKyDemultiplexer> pDemultiplexer;
    // A failure from here on ends the refresh, and the elements not yet reached stay without a
    // language, as the old ones are already removed.
    QV_RETURN_IF_FAILED(m_funcFindFilterInterface(IID_PPV_ARGS(&pDemultiplexer)));
    CComPtr<IPidList> pPidList;
    QV_RETURN_IF_FAILED(pDemultiplexer->get_PidList(&pPidList));
    CComPtr<IEnumPids> pEnumPids;
    QV_RETURN_IF_FAILED(pPidList->EnumPid(&pEnumPids));

    ULONG ulFetched = 0;
    for (CComPtr<IPidInfo> pPidInfo; pEnumPids->Next(1, &pPidInfo, &ulFetched) == S_OK;)
    {
        long lPid = -1;
        QV_RETURN_IF_FAILED(pPidInfo->get_Pid(&lPid));
        const long lIndex = IndexOfPid(lPid);
        // The demultiplexer may also list PIDs that are no audio element of this channel.
        if (lIndex < 0)
            continue;

        CComPtr<IPidInfo2> pPidInfo2;
        QV_RETURN_IF_FAILED(pPidInfo.QueryInterface(&pPidInfo2));
        CComBSTR bstrCode;
        QV_RETURN_IF_FAILED(pPidInfo2->get_Iso639LanguageCode(&bstrCode));
        if (const std::wstring_view tag = LanguageTagOf(bstrCode.View()); !tag.empty())
            SetLanguage(lIndex, tag);
    }
    return S_OK;
}

HRESULT CQVPCElementSelectionTv::SetLanguage(long lIndex, std::wstring_view tag)
{
    // The tag is stored before MLang is asked, so an element keeps its language even when no LCID
    // can be found for it. GetLcidFromRfc1766 takes a BSTR, hence the copy of the view.
    const CComBSTR bstrRFC1766(tag);
    QV_RETURN_IF_FAILED(SetElementProperty(lIndex, QVPCElementProperty_Language, CComVariant(bstrRFC1766)));

    CComPtr<IMultiLanguage> pMultiLanguage;
    QV_RETURN_IF_FAILED(pMultiLanguage.CoCreateInstance(CLSID_CMultiLanguage));
    LCID lcidLanguage = 0;
    QV_RETURN_IF_FAILED(pMultiLanguage->GetLcidFromRfc1766(&lcidLanguage, bstrRFC1766));
    // The LCID goes out as a signed long: 0x0407 arrives as 1031.
    return SetElementProperty(lIndex, QVPCElementProperty_Lcid, CComVariant(static_cast<long>(lcidLanguage)));
}
