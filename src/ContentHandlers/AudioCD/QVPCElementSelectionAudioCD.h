// The tracks of an Audio CD, with the metadata of the one that is playing. Every answer comes from the navigator.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"
#include "ContentHandlerBase/Selection/TrackMetaData.h"

class CTrackChanges;

// The ways back into the handler.
struct AudioCDSelectionCallbacks
{
    FilterLookup lookup;
    std::function<HRESULT()> preTrackChange;
    std::function<HRESULT(HRESULT hrRequest)> postTrackChange;
    std::function<HRESULT()> isTrackChangePending; // S_OK or S_FALSE.
};

class CQVPCElementSelectionAudioCD : public CQVPCElementSelection, public IQVPCRTGetCurrentItemAccessor
{
public:
    CQVPCElementSelectionAudioCD(std::wstring_view name, AudioCDSelectionCallbacks callbacks);

    BEGIN_COM_MAP(CQVPCElementSelectionAudioCD)
        COM_INTERFACE_ENTRY(IQVPCRTGetCurrentItemAccessor)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCElementSelection)
    END_COM_MAP()

    STDMETHODIMP GetCurrentItemAccessor(BSTR bstrAccessorName, VARIANT* pvarAccessor) override;

private:
    HRESULT _GetElementCount(long* plCount) override;
    HRESULT _GetCurrentElementIndex(long* plIndex) override;
    HRESULT _GetDisplayName(BSTR* pbstrText) override;
    HRESULT _GetElementName(long lIndex, BSTR* pbstrName) override;
    HRESULT _GetElementDuration(long lIndex, LONGLONG* pllDuration) override;
    HRESULT _SelectElement(long lIndex) override;

    // The stored index when the navigator cannot tell.
    long ReadCurrentTrack();
    HRESULT CreateCurrentTrackMetaData(IQVDSMetaData** ppMetaData);
    // Null when the navigator has no texts.
    CComPtr<IAudioCDNavigatorText> FindTexts() const;

    const AudioCDSelectionCallbacks m_callbacks;
};

class CQVPCElementSelectionProviderAudioCD : public CQVPCElementSelectionProvider
{
public:
    static HRESULT CreateElementSelectionProviderAudioCD(CQVPCElementSelectionProviderAudioCD** ppObj);

    CQVPCElementSelectionProviderAudioCD() : CQVPCElementSelectionProvider(QVPC::ElementSelection::AudioTracks) {}

    // Neither argument is used after Detach.
    HRESULT AddElementSelections(const FilterLookup& lookup, CTrackChanges& trackChanges);
};
