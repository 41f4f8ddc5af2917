/*
 * Stands in for the decoding stage of live TV. The constructor of FakeTvDecoders hands ScopedClass
 * a function that makes a builder; its Decode creates a CFakeTvDecoder for the first pin it is
 * given, adds it to the graph, connects it and returns its output pins. From then on Transform
 * keeps a copy of each input sample and writes a plain colour or a tone instead of decoded data.
 * The builder stores each new decoder in its owner, which is where tests find it. SetFiltergraph
 * has to come before Decode, which adds and connects filters through that graph.
 */
#include "Support/FakeTvDecoders.h"

#include "Outside/SourceGraphBuilder.h"
#include "Platform/Filters/Enumerators.h"
#include "Platform/Filters/PinQueries.h"
#include "Platform/Filters/Samples.h"
#include "Public/TVControl.h"
#include "Support/Expect.h"
#include "Support/RecordingFilter.h"
#include "Support/TestSource.h"

#include <cmath>
#include <numbers>

namespace Support
{
namespace
{
constexpr LONG kWidth = 64;
constexpr LONG kHeight = 48;
constexpr DWORD kSoundRate = 48000;
// 48000 / 20 is 2400 frames, or 50 ms, in which 440 Hz completes exactly 22 periods. Each sample
// therefore starts at the phase where the last one ended, and the tone runs on without clicks.
constexpr size_t kSoundFrames = kSoundRate / 20; // A whole number of periods.

CMediaType OutputTypeFor(const GUID& majorType)
{
    return majorType == MEDIATYPE_Video ? MakeVideoType(MEDIASUBTYPE_RGB32, kWidth, kHeight, 32)
                                        : MakeAudioType(MakePcmFormat(kSoundRate, 1, 16));
}

HRESULT Paint(IMediaSample* pSample, DWORD color)
{
    const std::span<BYTE> buffer = SampleBuffer(pSample);
    std::fill_n(reinterpret_cast<DWORD*>(buffer.data()), buffer.size() / sizeof(DWORD), color);
    return pSample->SetActualDataLength(buffer.size());
}

HRESULT Hum(IMediaSample* pSample)
{
    std::vector<int16_t> sound(kSoundFrames);
    // The amplitude of 16384 is half of what int16_t can hold, so the cast never overflows.
    for (size_t i = 0; i < sound.size(); ++i)
        sound[i] = static_cast<int16_t>(16384 * std::sin(2 * std::numbers::pi * 440 * i / kSoundRate));
    return SetSampleData(pSample, {reinterpret_cast<const BYTE*>(sound.data()), sound.size() * sizeof(int16_t)});
}
} // namespace

CComPtr<IQVPCMediaSource> TvSource()
{
    CComPtr<IQVPCMediaSource> pSource;
    EXPECT_OK(SourceFactory()->CreateTVStreamSource(&pSource));
    return pSource;
}

HRESULT Tune(const Player& player, IQVTVChannelStream* pChannelStream)
{
    return player.Control<IQVPCRTTvChannelStream>()->SetCurrentChannelStream(pChannelStream);
}

// The demultiplexer sets the rate of slow motion here.
class CFakeTvDecoder::CInputPin : public WithInterfaces<CTransformInputPin, IKsPropertySet>
{
public:
    explicit CInputPin(CTransformFilter& filter) : WithInterfaces(filter) {}

    STDMETHODIMP Set(REFGUID, DWORD, void*, DWORD, void*, DWORD) override { return S_OK; }
    STDMETHODIMP Get(REFGUID, DWORD, void*, DWORD, void*, DWORD, DWORD*) override { return E_NOTIMPL; }
    STDMETHODIMP QuerySupported(REFGUID, DWORD, DWORD* pSupport) override
    {
        // Every property is reported as one that can be set and not read, in line with Set, which
        // accepts and drops any value, and Get, which is not implemented.
        return ReturnValue(pSupport, KSPROPERTY_SUPPORT_SET);
    }
};

CFakeTvDecoder::CFakeTvDecoder(const GUID& majorType)
    : CTransformFilter(CLSID_NULL), m_outputType(OutputTypeFor(majorType))
{
    CreatePins<CInputPin>(*this);
}

Bytes CFakeTvDecoder::LastSample() const
{
    // Transform rewrites the bytes while streaming, so the copy is made under the lock.
    const std::scoped_lock lock(m_sampleLock);
    return m_lastSample;
}

HRESULT CFakeTvDecoder::CheckInputType(const CMediaType* pInput)
{
    // Only the major type counts: a video decoder takes MPEG-2 and any other video subtype, and
    // Transform tells them apart later by colour.
    return pInput->majortype == m_outputType.majortype ? S_OK : S_FALSE;
}

HRESULT CFakeTvDecoder::CheckTransform(const CMediaType*, const CMediaType* pOutput)
{
    return pOutput->subtype == m_outputType.subtype ? S_OK : S_FALSE;
}

HRESULT CFakeTvDecoder::GetMediaType(int position, CMediaType* pType)
{
    return ProposeSingleType(position, m_outputType, pType);
}

HRESULT CFakeTvDecoder::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    // A picture takes 64 * 48 * 4 = 12288 bytes. The same size serves sound, which needs only 2400
    // * 2 = 4800.
    return RequestBuffers(pAllocator, pRequest, 2, kWidth * kHeight * sizeof(DWORD));
}

HRESULT CFakeTvDecoder::Transform(IMediaSample* pInput, IMediaSample* pOutput)
{
    {
        const auto bytes = std::as_bytes(SampleData(pInput));
        const std::scoped_lock lock(m_sampleLock);
        m_lastSample.assign(bytes.begin(), bytes.end());
        // Counted after the bytes are stored and under the same lock, so a test that sees the
        // count rise and then calls LastSample gets that sample or a later one, not an earlier
        // one.
        ++m_sampleCount;
    }
    if (m_outputType.majortype == MEDIATYPE_Audio)
        return Hum(pOutput);
    // The input type is read anew for each sample, so the colour follows a change of type on the
    // connected pin. As an RGB32 pixel, 0xFFFF0000 is red and 0xFF0000FF is blue.
    return Paint(pOutput, Input().CurrentMediaType().subtype == MEDIASUBTYPE_MPEG2_VIDEO ? 0xFFFF0000 : 0xFF0000FF);
}

class FakeTvDecoders::CBuilder : public WithInterfaces<CRecordingFilter, IKyDSSrcGraphBuilder>
{
public:
    explicit CBuilder(FakeTvDecoders& owner) : m_owner(owner) {}

    STDMETHODIMP SetFiltergraph(IGraphBuilder* pGraph) override
    {
        m_pGraph = pGraph;
        return S_OK;
    }

    STDMETHODIMP Decode(IEnumPins* pInputPins, IEnumPins** ppDecodedPins) override
    {
        // The exchange empties the list before the first filter is added, so each extra joins one
        // graph only; the temporary keeps the filters referenced until the loop ends.
        for (IBaseFilter* pFilter : std::exchange(m_owner.m_extras, {}))
            RETURN_IF_FAILED(m_pGraph->AddFilter(pFilter, nullptr));

        const CComPtr<IPin> pPin = RemainingPins(pInputPins).at(0);
        const GUID majorType = OfferedTypes(pPin).at(0).majortype;
        // A reference to the owner's slot, so the assignment below replaces the decoder of the
        // previous graph. Anything that is not video goes to the audio slot.
        CComPtr<CFakeTvDecoder>& pDecoder = majorType == MEDIATYPE_Video ? m_owner.m_pVideo : m_owner.m_pAudio;
        pDecoder = new CFakeTvDecoder(majorType);
        RETURN_IF_FAILED(m_pGraph->AddFilter(pDecoder, nullptr));
        RETURN_IF_FAILED(m_pGraph->ConnectDirect(pPin, &pDecoder->Input(), nullptr));
        // The lambda copies the pointer, not the reference to the slot, so it still means this
        // decoder after a later Decode has refilled the slot.
        return CreateUnknown<CEnumPins>(ppDecodedPins, [pDecoder] { return PinsOf(pDecoder, PINDIR_OUTPUT); });
    }

    UNUSED_METHOD(AddCallbacks, IKyConfigurationCallbacks*)
    UNUSED_METHOD(Reserved1)
    UNUSED_METHOD(Reserved2)
    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved6)
    UNUSED_METHOD(Reserved8)
    UNUSED_METHOD(Reserved9)

private:
    FakeTvDecoders& m_owner;
    CComPtr<IGraphBuilder> m_pGraph;
};

// In the class, m_builder is declared after the members that a builder writes to, so they exist
// before it and are destroyed after it.
FakeTvDecoders::FakeTvDecoders()
    : m_builder(CLSID_KyDSSrcGraphBuilder, [this] { return CComPtr<IUnknown>((new CBuilder(*this))->GetUnknown()); })
{
}
} // namespace Support
