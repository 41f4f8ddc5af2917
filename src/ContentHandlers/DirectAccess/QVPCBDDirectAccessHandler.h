// Plays a Blu-ray or AVCHD disc through its disc-access library. The host chooses title, angle and audio stream by
// index before EndSetup, and the graph is built for those; afterwards it may browse the tree and change its flags.
#pragma once

#include "ContentHandlers/DirectAccess/DirectAccessHandler.h"
#include "RuntimeLogger/CallSite.h"

class CQVPCBDDirectAccessHandler : public CDirectAccessHandler,
                                   public IQVPCRTDirectAccessBDItem,
                                   public IQVPCBDItemSelector
{
public:
    BEGIN_COM_MAP(CQVPCBDDirectAccessHandler)
        COM_INTERFACE_ENTRY(IQVPCRTDirectAccessBDItem)
        COM_INTERFACE_ENTRY(IQVPCBDItemSelector)
        COM_INTERFACE_ENTRY_CHAIN(CDirectAccessHandler)
    END_COM_MAP()

    void FinalRelease();

    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    // From the stopped state it first tells the library what is selected in the tree. The graph stays as it is.
    STDMETHODIMP Play() override;

    // IQVPCRTDirectAccessBDItem: the handler stands for the root.
    STDMETHODIMP get_MetaData(IUnknown**) override { return E_NOTIMPL; }
    STDMETHODIMP get_ChildCount(long* plCount) override;
    STDMETHODIMP get_Child(long lIndex, IQVPCRTDirectAccessBDItem** ppChild) override;

    // IQVPCBDItemSelector (BDItemSelector.cpp)
    STDMETHODIMP get_TitleCount(long* plCount) override;
    STDMETHODIMP put_SelectTitle(long lIndex) override;
    STDMETHODIMP get_CurrentTitleAngleCount(long* plCount) override;
    STDMETHODIMP put_SelectAngle(long lIndex) override;
    STDMETHODIMP get_CurrentTitleAudioStreamCount(long* plCount) override;
    STDMETHODIMP put_SelectAudioStream(long lIndex) override;

private:
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraph) override;
    HRESULT RenderVideoStream(IGraphBuilder* pGraph);
    HRESULT RenderSelectedAudioStream(IGraphBuilder* pGraph);

    HRESULT MarkGraphSelection();
    // Logs under the caller's name. The angle is checked too when asked for and the title has angles.
    HRESULT CheckSelection(const QVRuntimeLogger::CallSite& site, bool bAngle) const;
    CDirectAccessItem::List GetAudioStreams() const { return GetPlayItem()->GetChildren(DiscItemKind::StreamAudio); }
    HRESULT GetSelectedAudioPid(WORD* pPid) const;
    HRESULT MapPlaybackItemToBDRipItemRecursive() { return CopyFlagsToLibrary(m_pBDRipDiscAccess); }

    CComPtr<IQVDiscAccess> m_pBDRipDiscAccess;
    CComPtr<IQVBDSourceFilterConfig> m_pBDRipSourceFilterConfig;
    CComPtr<IBaseFilter> m_pBDSourceFilter;
    long m_nSelectedAudio = 0; // Among the audio streams of the play item, or kNoStream. Guarded by the setup lock.
    // What the source filter plays: set on the graph thread before any Play can come.
    long m_nGraphTitle = -1;
    long m_nGraphAngle = -1;
};

HRESULT CreateBDDirectAccessHandler(IQVPCAdvancedContentHandler** ppHandler);
