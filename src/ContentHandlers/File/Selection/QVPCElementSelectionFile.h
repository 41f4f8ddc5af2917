// What the selections of audio and video files share: the one title with its chapters, the audio streams and the
// host's own chapter marks. A selection behaves after its name and asks the graph's filters afresh on every call.
#pragma once

#include "ContentHandlerBase/Selection/FilterCall.h"
#include "Outside/MediaNavigation.h"

// The ways back into the handler.
struct FileSelectionCallbacks
{
    FilterLookup lookup;
    std::function<HRESULT(LONGLONG llPosition, LONGLONG* pllReached)> seek;
};

class CQVPCElementSelectionFile : public CQVPCElementSelection
{
protected:
    CQVPCElementSelectionFile(std::wstring_view name, FileSelectionCallbacks callbacks, CQVPCElementSelection* pParent,
                              long lParentElementIndex);

    HRESULT _GetElementCount(long* plCount) override;
    HRESULT _GetCurrentElementIndex(long* plIndex) override;
    HRESULT _GetElementName(long lIndex, BSTR* pbstrName) override;
    HRESULT _CanSelectElement(long lIndex, VARIANT_BOOL* pbCanSelect) override;
    HRESULT _SelectElement(long lIndex) override;
    HRESULT _GetElementSubSelection(long lIndex, IUnknown** ppSubSelection) override;
    // A seek fires time events, and the thread that delivers them may be waiting for this selection.
    bool SelectsWithoutLock() const override { return IsNamed(QVPC::ElementSelection::CustomChapters); }

    virtual HRESULT CountAudioStreams(long* plCount) = 0;
    virtual HRESULT CreateChapters(long lTitle, IUnknown** ppChapters) = 0;

    // S_FALSE when the graph has no sound switcher.
    HRESULT CountSwitchedAudioStreams(long* plCount);
    // Leaves the name null when no filter knows chapters.
    HRESULT ReadChapterName(long lIndex, BSTR* pbstrName);
    // -1 for a mark without a time.
    LONGLONG GetCustomChapterTime(long lIndex);

    template <class Interface>
    CComPtr<Interface> Find() const
    {
        CComPtr<Interface> pInterface;
        m_callbacks.lookup(IID_PPV_ARGS(&pInterface));
        return pInterface;
    }

    // The method's result, or the lookup's failure.
    template <class Interface, class... Parameters, class... Arguments>
    HRESULT Call(HRESULT (STDMETHODCALLTYPE Interface::*pMethod)(Parameters...), Arguments... arguments) const
    {
        return CallFilter(m_callbacks.lookup, pMethod, arguments...);
    }

    // The method's result, or S_OK when no filter has the interface.
    template <class Interface, class... Parameters, class... Arguments>
    HRESULT CallIfPresent(HRESULT (STDMETHODCALLTYPE Interface::*pMethod)(Parameters...), Arguments... arguments) const
    {
        const auto pInterface = Find<Interface>();
        return pInterface ? (pInterface.p->*pMethod)(arguments...) : S_OK;
    }

    // Calls `read` with the newer of the two navigation interfaces that the graph has; S_OK when it has neither.
    template <class Read>
    HRESULT ReadNavigation(Read read) const
    {
        if (const auto pInfo2 = Find<IMediaNavigationInfo2>())
            return read(pInfo2.p);
        if (const auto pInfo = Find<IMediaNavigationInfo>())
            return read(pInfo.p);
        return S_OK;
    }

    const FileSelectionCallbacks m_callbacks;
};
