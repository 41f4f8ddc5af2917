// The common base of the handlers that play one file or URL. It builds the graph (a source filter, all its audio pins
// joined into one stream, its first video pin) and reacts to the end of the stream and to chapter changes.
#pragma once

#include "ContentHandlerBase/Engine/QVPCContentHandlerDirectShowBase.h"
#include "ContentHandlers/File/Selection/QVPCElementSelectionFile.h"
#include "Foundation/Metadata/MediaTypeDescriptor.h"
#include "Helper/Graph/FilterConfigurationCallback.h"
#include "Helper/Graph/PinList.h"
#include "Public/DRMSetup.h"

#include <optional>

class CQVFileContentHandler : public CQVPCContentHandlerDirectShowBase,
                              public DirectShowHelper::IFilterConfigurationCallback,
                              public IQVPCSetupDRMDialogs
{
public:
    BEGIN_COM_MAP(CQVFileContentHandler)
        COM_INTERFACE_ENTRY(IQVPCSetupDRMDialogs)
        COM_INTERFACE_ENTRY_CHAIN(CQVPCContentHandlerDirectShowBase)
    END_COM_MAP()

    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;

    STDMETHODIMP SetDRMDialogs(IUnknown* pDialogs) override;
    HRESULT SetWMDRMSecret(ULONG ulSecret);

protected:
    void StartAheadOfBuilding() override;
    HRESULT BuildDirectShowGraph(IGraphBuilder* pGraph) override;
    HRESULT HandleDirectShowEvent(long lEventCode, LONG_PTR lParam1, LONG_PTR lParam2) override;

    // Runs on the graph thread for each candidate source filter, before the file is opened in it.
    void OnFilterAdded(REFCLSID clsid, IBaseFilter* pFilter) final;
    virtual void ConfigureFilter(REFCLSID clsid, IBaseFilter* pFilter);

    // The event queue, transport, seeking, speed and audio codec information.
    void AddPlaybackInterfaces();
    FileSelectionCallbacks MakeSelectionCallbacks();

    // The settings that turn audio or video rendering off, as they were when the graph's building began: the whole
    // building and its last steps go by one reading of them. Written and read on the graph thread alone.
    struct RenderingSwitches
    {
        bool bNoAudio = false;
        bool bNoVideo = false;
    };
    RenderingSwitches m_building;

private:
    void InspectSource();
    void ExtractDuration(bool bLocal);
    HRESULT CreateSetupSecret(IUnknown** ppSetup);

    HRESULT OnEndOfStream();
    HRESULT SetCurrentChapter(long lIndex);

    // QVFileContentHandlerGraph.cpp
    HRESULT AddSource(IGraphBuilder* pGraph, CMediaTypeDescriptor& mediaType, IBaseFilter** ppSplitter);
    HRESULT OpenProtectedASF(IGraphBuilder* pGraph, BSTR bstrLocalPath, IBaseFilter** ppSplitter);
    bool BuildAudio(IGraphBuilder* pGraph, IBaseFilter* pSplitter, const CMediaTypeDescriptor& mediaType);
    HRESULT RenderMidi(IGraphBuilder* pGraph, IBaseFilter* pSplitter);
    HRESULT RenderAudioPins(IGraphBuilder* pGraph, const DirectShowHelper::PinList& listUnconnectedAudioOutputPins,
                            const CMediaTypeDescriptor& mediaType);
    HRESULT BuildVideo(IGraphBuilder* pGraph, IBaseFilter* pSplitter, IPin* pVideoPin,
                       const CMediaTypeDescriptor& mediaType);

    std::optional<LONGLONG> m_duration; // Set before the graph thread starts.
    ULONG m_ulWMDRMSecret = 0;
    CComPtr<IQVPCDRMDialogs> m_pDRMDialogs;
};
