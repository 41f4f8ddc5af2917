// The decoders of live TV, which only pretend to decode: each video sample becomes a plain picture, red for MPEG-2 and
// blue for anything else, and each audio sample a moment of 440 Hz.
//
//     FakeTvDecoders decoders;
//     ASSERT_OK(player.Open(TvSource(), window.Handle()));
//     ASSERT_OK(Tune(player, FakeChannelStream::FromMedia(L"channel-mpeg2.ts")));
//     ASSERT_OK(player.Control<IQVPCRTPlayback>()->Play());
//     ASSERT_TRUE(window.WaitForPixel(160, 120, kRed));
#pragma once

#include "Platform/Filters/TransformFilter.h"
#include "Support/FakeChannelStream.h"
#include "Support/Player.h"
#include "Support/ScopedClass.h"

namespace Support
{
CComPtr<IQVPCMediaSource> TvSource();
HRESULT Tune(const Player& player, IQVTVChannelStream* pChannelStream);

class CFakeTvDecoder : public CTransformFilter
{
public:
    // MEDIATYPE_Video or MEDIATYPE_Audio.
    explicit CFakeTvDecoder(const GUID& majorType);

    size_t SampleCount() const { return m_sampleCount; }
    Bytes LastSample() const;

    HRESULT CheckInputType(const CMediaType* pInput) override;
    HRESULT CheckTransform(const CMediaType*, const CMediaType* pOutput) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;

protected:
    HRESULT Transform(IMediaSample* pInput, IMediaSample* pOutput) override;

private:
    class CInputPin;

    const CMediaType m_outputType;
    std::atomic<size_t> m_sampleCount = 0;
    mutable std::mutex m_sampleLock;
    Bytes m_lastSample;
};

// While it lives, the source-graph builder puts a new such decoder behind every pin that it is given.
class FakeTvDecoders
{
public:
    FakeTvDecoders();

    // The filter joins the next graph, unconnected.
    void AlsoAdd(IBaseFilter* pFilter) { m_extras.push_back(pFilter); }

    // Those of the latest graph.
    CFakeTvDecoder& Video() const { return *m_pVideo; }
    CFakeTvDecoder& Audio() const { return *m_pAudio; }

private:
    class CBuilder;

    std::vector<CComPtr<IBaseFilter>> m_extras;
    CComPtr<CFakeTvDecoder> m_pVideo;
    CComPtr<CFakeTvDecoder> m_pAudio;
    ScopedClass m_builder;
};
} // namespace Support
