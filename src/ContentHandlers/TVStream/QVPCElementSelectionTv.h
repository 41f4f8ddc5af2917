// The audio streams of the current TV channel: one element for each audio PID that the TV server lists.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelection.h"
#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"
#include "Outside/TVServer.h"
#include "Public/Demultiplexer.h"

class CQVPCElementSelectionTv : public CQVPCElementSelection
{
public:
    // Fails while there is no channel stream.
    using ChannelStreamGetter = std::function<HRESULT(IQVTVChannelStream**)>;

    CQVPCElementSelectionTv(std::wstring_view name, FilterLookup findFilterInterface,
                            ChannelStreamGetter getCurrentChannelStream);

    // Also brings the languages of all elements up to date.
    STDMETHODIMP GetElementInfo(long lIndex, IQVPCRTElementInfo** ppInfo) override;

protected:
    HRESULT _GetElementCount(long* plCount) override;
    HRESULT _SelectElement(long lNumber) override;

private:
    HRESULT ReadAudioPids(IQVTVChannelStream* pChannelStream);
    long IndexOfPid(long lPid) const;
    HRESULT RefreshLanguages();
    HRESULT SetLanguage(long lIndex, std::wstring_view tag);

    const FilterLookup m_funcFindFilterInterface;
    const ChannelStreamGetter m_funcGetCurrentChannelStream;
    std::vector<long> m_vecAudioPidList;
};

class CQVPCElementSelectionProviderTv : public CQVPCElementSelectionProvider
{
public:
    // Neither function is called after Detach.
    HRESULT AddElementSelections(const FilterLookup& lookup,
                                 const CQVPCElementSelectionTv::ChannelStreamGetter& getCurrentChannelStream);
};
