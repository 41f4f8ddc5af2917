// Plays a DVD through its disc-access library instead of a navigator. Before EndSetup the host selects, in the item
// tree, the video stream of a title or angle, an audio stream and perhaps subtitles; afterwards it can step from one
// angle or title to the next.
#pragma once

#include "ContentHandlers/DirectAccess/DirectAccessHandler.h"
#include "Public/ElementSelection.h"

class CQVPCDvdDirectAccessHandler : public CDirectAccessHandler,
                                    public IQVPCRTDirectAccessDvdItem,
                                    public IQVPCRTItemStep
{
public:
    BEGIN_COM_MAP(CQVPCDvdDirectAccessHandler)
        COM_INTERFACE_ENTRY(IQVPCRTDirectAccessDvdItem)
        COM_INTERFACE_ENTRY(IQVPCRTItemStep)
        COM_INTERFACE_ENTRY_CHAIN(CDirectAccessHandler)
    END_COM_MAP()

    void FinalRelease();

    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    STDMETHODIMP Play() override;

    // IQVPCRTDirectAccessDvdItem: the handler is the parent of the root.
    STDMETHODIMP get_MetaData(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP get_ChildCount(long* plCount) override;
    STDMETHODIMP get_Child(long lIndex, IQVPCRTDirectAccessDvdItem** ppChild) override;

    // IQVPCRTItemStep (DvdItemStep.cpp)
    STDMETHODIMP CanSelectNextItem(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectNextItem() override;
    STDMETHODIMP CanSelectPrevItem(VARIANT_BOOL* pbCanSelect) override;
    STDMETHODIMP SelectPrevItem() override;

private:
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraph) override;
    HRESULT RenderStreams(IGraphBuilder* pGraph);

    // Selects the video streams of the play item, and its audio and subtitle streams with the chosen indexes.
    void SelectStreams();
    HRESULT MapPlaybackItemToDvdRipItemRecursive() { return CopyFlagsToLibrary(m_pDvdRipDiscAccess); }

    bool HasNextItem() const;
    bool HasPrevItem() const { return m_nSelectedAngle > 0 || m_nSelectedTitle > 0; }
    HRESULT RestartWithPlayItem(std::unique_lock<std::recursive_mutex>& setupLock);

    CComPtr<IQVDiscAccess> m_pDvdRipDiscAccess;
    CComPtr<IQVDvdSourceFilterConfig> m_pDvdRipSourceFilterConfig;
    CComPtr<IBaseFilter> m_pDvdSourceFilter;

    // The index in the stream's metadata, not its place among the children; or kNoStream. Guarded by the setup lock.
    long m_nSelectedAudio = 0;
    long m_nSelectedSubpicture = kNoStream;
};
