// The video tracks or the audio streams of a Video CD; a selection behaves after its name. While the disc shows a menu,
// next and previous of the video tracks follow the menu's links.
#pragma once

#include "ContentHandlerBase/Selection/QVPCElementSelectionProvider.h"
#include "Outside/VcdNavigator.h"

class CQVPCElementSelectionSvcd : public CQVPCElementSelection
{
public:
    CQVPCElementSelectionSvcd(std::wstring_view name, FilterLookup lookup);

    STDMETHODIMP CanSelectNextElement(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectNextElement() override;
    STDMETHODIMP CanSelectPrevElement(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectPrevElement() override;

private:
    HRESULT _GetElementCount(long* plCount) override;
    HRESULT _GetCurrentElementIndex(long* plIndex) override;
    HRESULT _SelectElement(long lNumber) override;

    bool StepsThroughMenus() const;
    HRESULT CanFollowLink(VCD_LINK_FLAGS link, VARIANT_BOOL* pbCanSelect);
    HRESULT FollowLink(VCD_MENU_COMMAND eCommand);
    HRESULT ReadAudioStreams(long* plCount, long* plCurrent) const;

    template <class Interface>
    HRESULT FindFilterInterface(Interface** ppInterface) const
    {
        return m_lookup(IID_PPV_ARGS(ppInterface));
    }

    const FilterLookup m_lookup;
};

class CQVPCElementSelectionProviderSvcd : public CQVPCElementSelectionProvider
{
public:
    CQVPCElementSelectionProviderSvcd() : CQVPCElementSelectionProvider(QVPC::ElementSelection::VideoTracks) {}

    HRESULT AddElementSelections(const FilterLookup& lookup);
};
