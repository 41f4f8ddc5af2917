#include "ContentHandlerBase/VisualizerFeed.h"

#include "ContentHandlerBase/PcmConversion.h"
#include "RuntimeLogger/Log.h"

#include <vector>

namespace
{

constexpr unsigned kBuffersPerRendering = 3;

HRESULT RenderAsStereo(IQVPCVisualizer* pVisualizer, const WAVEFORMATEX& format, long lFrames, const BYTE* pData)
{
    std::vector<short> samples(size_t{format.nChannels} * lFrames);
    QV_RETURN_IF_FAILED(CHH::ConvertPCMTo16Bit(pData, format, lFrames, samples.data()));
    std::vector<short> stereo(size_t{2} * lFrames);
    QV_RETURN_IF_FAILED(CHH::MixDownTo16BitStereo(samples.data(), format.nChannels, lFrames, stereo.data()));
    return pVisualizer->Render(format.nSamplesPerSec, static_cast<LONG>(stereo.size() * sizeof(short)),
                               reinterpret_cast<const BYTE*>(stereo.data()));
}

} // namespace

HRESULT CVisualizerFeed::SetVisualizer(IQVPCVisualizer* pVisualizer)
{
    CComGITPtr<IQVPCVisualizer> visualizer;
    const HRESULT hr = QV_LOG_IF_FAILED(visualizer.Attach(pVisualizer));
    Registration pRegistration;
    if (visualizer)
        pRegistration = std::make_shared<CComGITPtr<IQVPCVisualizer>>(std::move(visualizer));

    const std::scoped_lock lock(m_lock);
    m_pRegistration.swap(pRegistration);
    return hr;
}

HRESULT CVisualizerFeed::GetVisualizer(IQVPCVisualizer** ppVisualizer) const
{
    if (!ppVisualizer)
        return E_POINTER;
    *ppVisualizer = nullptr;
    const Registration pRegistration = GetRegistration();
    return pRegistration ? pRegistration->CopyTo(ppVisualizer) : E_POINTER;
}

HRESULT CVisualizerFeed::ReceiveSamples(const WAVEFORMATEX* pFormat, DWORD dwFrames, const BYTE* pData)
{
    if (!GetRegistration())
        return E_FAIL;
    CComPtr<IQVPCVisualizer> pVisualizer;
    QV_RETURN_IF_FAILED(GetVisualizer(&pVisualizer));

    m_nBuffersSkipped = (m_nBuffersSkipped + 1) % kBuffersPerRendering;
    if (m_nBuffersSkipped != 0)
        return S_OK;

    LONG lUnused1 = 0;
    LONG lUnused2 = 0;
    LONG lWantedFrames = 0;
    QV_RETURN_IF_FAILED(pVisualizer->GetRenderInfo(&lUnused1, &lUnused2));
    QV_RETURN_IF_FAILED(pVisualizer->GetFramesPerBuffer(&lWantedFrames));
    if (!pFormat || !CHH::IsPCMWaveFormat(*pFormat) || !std::cmp_equal(dwFrames, lWantedFrames))
    {
        QV_LOG_WARNING(L"data was not ok for rendering visualization");
        return E_FAIL;
    }
    return RenderAsStereo(pVisualizer, *pFormat, lWantedFrames, pData);
}

CVisualizerFeed::Registration CVisualizerFeed::GetRegistration() const
{
    const std::scoped_lock lock(m_lock);
    return m_pRegistration;
}
