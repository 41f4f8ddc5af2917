// An engine with a window, whose graph starts at a fake decoder and ends in one of the system's renderers.
#pragma once

#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Support/RecordingFilter.h"
#include "Support/TestWindow.h"

// A picture of 320 by 240, at 32 bits a pixel unless the subtype says otherwise.
CMediaType VideoType(const GUID& subtype = MEDIASUBTYPE_RGB32);

// Takes the place of an outside filter with a picture going in and one of the given type coming out.
template <class Filter = Support::CRecordingFilter>
class StandIn
{
public:
    explicit StandIn(REFCLSID clsid, const CMediaType& outputType = VideoType())
        : m_class(clsid, m_pFilter->GetUnknown())
    {
        m_pFilter->AddInput();
        m_pFilter->AddOutput(outputType);
    }

    Filter* operator->() const { return m_pFilter; }

private:
    const CComPtr<Filter> m_pFilter = new Filter;
    const Support::ScopedClass m_class;
};

class VideoFixture : public EngineFixture
{
protected:
    VideoFixture();

    // Builds the graph, and initializes the handler for the window first unless the test has initialized it. The
    // result is that of RenderVideo.
    HRESULT Render(long lFlags = 0, const CMediaType& type = VideoType());
    // A graph of this one filter.
    HRESULT OpenWith(IBaseFilter* pFilter);

    // The names of the filters behind the decoder, from there to the renderer.
    std::vector<std::wstring> ChainNames() const;
    size_t FilterCount() const;
    bool Offers(REFIID iid) const;

    const Support::TestWindow m_window;
    CComPtr<Support::CRecordingFilter> m_pDecoder = new Support::CRecordingFilter;
    IPin* m_pLine21Pin = nullptr;
    CComPtr<IBaseFilter> m_pRenderer;
    // Runs right after RenderVideo, before any other thread can reach the filters.
    std::function<void()> m_afterRendering = [] {};

private:
    HRESULT Build();

    IPin* m_pVideoPin = nullptr;
};
