// Plays an audio file or URL. It offers no video interfaces, and feeds the host's visualizer.
#pragma once

#include "ContentHandlers/File/QVFileContentHandler.h"

class CQVAudioContentHandler : public CQVFileContentHandler
{
public:
    STDMETHODIMP InitializeContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget) override;
    STDMETHODIMP Play() override;

protected:
    bool HasVideo() override { return false; }
    HRESULT PostBuildDirectShowGraph() override;
    void ConfigureFilter(REFCLSID clsid, IBaseFilter* pFilter) override;

private:
    HRESULT CreateElementSelections();
    HRESULT ConfigureSampleFormat(IBaseFilter* pFilter);
};
