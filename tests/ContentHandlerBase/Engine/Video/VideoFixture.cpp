/*
 * Builds a graph around a fake decoder and lets tests look at the result. Render and OpenWith
 * store a build step in the handler, and Build then initialises the handler if need be and ends
 * the setup, during which that step runs. The remaining methods read the finished graph.
 */
#include "VideoFixture.h"

#include "Helper/DirectShowHelper.h"

CMediaType VideoType(const GUID& subtype)
{
    const bool bRgb = subtype == MEDIASUBTYPE_RGB32;
    const WORD bits = bRgb ? 32 : 16;
    VIDEOINFOHEADER format{};
    // RGB32 gets 32 bits a pixel, which makes 320 * 240 * 32 / 8 = 307,200 bytes; any other
    // subtype gets 16 bits, 153,600 bytes, and its FOURCC as the compression.
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), 320, 240, 1, bits, bRgb ? BI_RGB : subtype.Data1,
                        320u * 240 * bits / 8,    0,   0,   0, 0};

    CMediaType type(MEDIATYPE_Video, subtype);
    type.SetFormatFrom(FORMAT_VideoInfo, format);
    return type;
}

VideoFixture::VideoFixture()
{
    m_pHandler->m_bHasVideo = true;
    m_pHandler->m_eSelectedRenderer.value = EVideoRenderer::Vmr9;
}

HRESULT VideoFixture::Render(long lFlags, const CMediaType& type)
{
    m_pVideoPin = m_pDecoder->AddOutput(type);
    // Stays the result if the build step is never run.
    HRESULT hr = E_PENDING;
    m_pHandler->m_build = [&](IGraphBuilder* pGraph) {
        EXPECT_OK(pGraph->AddFilter(m_pDecoder, L"Decoder"));
        hr = m_pHandler->RenderVideo(pGraph, m_pVideoPin, m_pLine21Pin, lFlags, &m_pRenderer);
        m_afterRendering();
        return S_OK; // So that the graph stays to be looked at.
    };
    EXPECT_OK(Build());
    return hr;
}

HRESULT VideoFixture::OpenWith(IBaseFilter* pFilter)
{
    m_pHandler->m_build = [&](IGraphBuilder* pGraph) { return pGraph->AddFilter(pFilter, L"Filter"); };
    return Build();
}

HRESULT VideoFixture::Build()
{
    // A handler that already has its window is not initialised again.
    if (!m_pHandler->GetApplicationHWND())
        QV_RETURN_IF_FAILED(Initialize(m_window.Handle()));
    QV_RETURN_IF_FAILED(m_pHandler->EndSetup());
    m_pHandler->CheckVideoSizeChanged(); // Leaves the event thread nothing to do.
    return S_OK;
}

std::vector<std::wstring> VideoFixture::ChainNames() const
{
    std::vector<std::wstring> names;
    CComPtr<IPin> pPin = m_pVideoPin;
    // Follows the first output of each filter until a pin is missing or unconnected. The decoder,
    // where the walk starts, is not in the list.
    for (CComPtr<IBaseFilter> pFilter; pPin && SUCCEEDED(DirectShowHelper::GetConnectedFilter(pPin, &pFilter));)
    {
        CComBSTR name;
        EXPECT_OK(DirectShowHelper::GetFilterName(pFilter, &name));
        names.emplace_back(name.View());
        DirectShowHelper::GetPinByNumber(pFilter, PINDIR_OUTPUT, 0, &pPin);
    }
    return names;
}

size_t VideoFixture::FilterCount() const
{
    std::vector<CComPtr<IBaseFilter>> filters;
    m_pHandler->GetGraphFilters(filters);
    return filters.size();
}

bool VideoFixture::Offers(REFIID iid) const
{
    CComPtr<IUnknown> pInterface;
    return SUCCEEDED(m_pHandler->GetRuntimeControlInterface(iid, &pInterface));
}
