// The decode chains with the outside decoders, which are fakes here. FileDecodingTest plays the real filters.
#include "../FakeDecoders.h"
#include "../GraphFixture.h"

#include "Helper/Decoding/DSSrcBuilderWrapper.h"
#include "Platform/Filters/PinQueries.h"

using namespace DirectShowHelper;

namespace
{
const CMediaType kPcm = MakeAudioType(MakePcmFormat(44100, 2, 16));
const CMediaType kUndecodableAudio(MEDIATYPE_Audio, FourCCSubtype(0x7777));
const CMediaType kCompressedVideo(MEDIATYPE_Video, FourCCSubtype(0x77777777));
const CMediaType kPictures(MEDIATYPE_Video, MEDIASUBTYPE_YV12);
const CMediaType kCaptions(MEDIATYPE_AUXLine21Data);

// Hands back the pins that the test has prepared.
class CFakeBuilder : public WithInterfaces<Support::CRecordingFilter, IKyDSSrcGraphBuilder>
{
public:
    PinList given;
    PinList decoded;

    STDMETHODIMP SetFiltergraph(IGraphBuilder*) override { return S_OK; }
    STDMETHODIMP AddCallbacks(IKyConfigurationCallbacks*) override { return S_OK; }
    STDMETHODIMP Decode(IEnumPins* pInputPins, IEnumPins** ppDecodedPins) override
    {
        given = RemainingPins(pInputPins);
        return CDSSrcBuilderWrapper::PinListToEnumPins(decoded, ppDecodedPins);
    }

    UNUSED_METHOD(Reserved1)
    UNUSED_METHOD(Reserved2)
    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved6)
    UNUSED_METHOD(Reserved8)
    UNUSED_METHOD(Reserved9)
};

class DecodeChains : public GraphFixture
{
protected:
    void SetUp() override { m_pSplitter = Add(L"Splitter"); }

    // Without an output pin the decoder connects, but does not work.
    template <class Decoder = Support::CRecordingFilter>
    CComPtr<Decoder> InstallDecoder(REFCLSID clsid, const std::vector<CMediaType>& outputs)
    {
        const auto pDecoder = MakeFilter<Decoder>();
        pDecoder->AddInput();
        for (const CMediaType& type : outputs)
            pDecoder->AddOutput(type);
        Install(clsid, pDecoder);
        return pDecoder;
    }

    CComPtr<Support::CRecordingFilter> m_pSplitter;
    CComPtr<IPin> m_pDecoded;
    CComPtr<IPin> m_pLine21;
};

TEST_F(DecodeChains, AudioTracksThatDecodeAreJoinedAndTheRestSkipped)
{
    const PinList pins{m_pSplitter->AddOutput(kPcm), m_pSplitter->AddOutput(kUndecodableAudio),
                       m_pSplitter->AddOutput(kPcm)};
    EXPECT_HR(E_INVALIDARG, DecodeListOfAudioPins(m_pGraph, 0, {}, &m_pDecoded));
    EXPECT_HR(E_FAIL, DecodeAudio(m_pGraph, 0, pins[1], &m_pDecoded));

    ASSERT_OK(DecodeListOfAudioPins(m_pGraph, 0, pins, &m_pDecoded));
    EXPECT_EQ(FiltersInGraph(), (Names{L"Splitter", L"Zolt Sound Processor", L"Zolt Sound Switcher"}));
    EXPECT_EQ(FilterNameOf(m_pDecoded), L"Zolt Sound Processor");
    EXPECT_EQ(FilterNameOf(PeerOf(pins[0])), L"Zolt Sound Switcher");
    EXPECT_EQ(FilterNameOf(PeerOf(pins[2])), L"Zolt Sound Switcher");
    EXPECT_FALSE(PeerOf(pins[1]));
}

TEST_F(DecodeChains, SoundProcessorIsOptionalButTheSwitcherIsNot)
{
    const PinList pins{m_pSplitter->AddOutput(kPcm), m_pSplitter->AddOutput(kPcm)};
    ASSERT_OK(DecodeAudio(m_pGraph, EZAD_NoSoundProcessor, pins[0], &m_pDecoded));
    EXPECT_EQ(m_pDecoded.Get(), pins[0].Get());

    Install(CLSID_KySoundProc, nullptr);
    ASSERT_OK(DecodeListOfAudioPins(m_pGraph, 0, pins, &m_pDecoded));
    EXPECT_EQ(FilterNameOf(m_pDecoded), L"Zolt Sound Switcher");

    ASSERT_OK(DeleteSubgraphFromOutputPin(m_pGraph, pins[0]));
    Install(CLSID_KySoundSwitch, nullptr);
    EXPECT_FAILS(DecodeListOfAudioPins(m_pGraph, 0, pins, &m_pDecoded));
}

TEST_F(DecodeChains, DirectAudioPathFallsBackAsTheFlagsAllow)
{
    constexpr LONG kDirect = EZAD_NoSourceGraphBuilder | EZAD_ZoltDecoderOnly | EZAD_NoSoundProcessor;
    IPin* pPin = m_pSplitter->AddOutput(kUndecodableAudio);
    const auto pKyAudio = InstallDecoder<CFakeAudioDecoder>(CLSID_KyAudioDecoder2, {});
    InstallDecoder(CLSID_KyQTAudioDecoder, {kPcm});

    EXPECT_FAILS(DecodeAudio(m_pGraph, kDirect, pPin, &m_pDecoded));
    EXPECT_EQ(pKyAudio->TakeCalls(), Calls{"SetAbortOnMissingFallback(0)"});
    EXPECT_EQ(FiltersInGraph(), Names{L"Splitter"});
    EXPECT_FAILS(DecodeAudio(m_pGraph, kDirect & ~EZAD_ZoltDecoderOnly, pPin, &m_pDecoded));
    EXPECT_EQ(FiltersInGraph(), Names{L"Splitter"}) << "Media detection that failed leaves nothing behind.";
    pKyAudio->TakeCalls();

    ASSERT_OK(DecodeAudio(m_pGraph, kDirect | EZAD_AllowQuickTimeDecoder, pPin, &m_pDecoded));
    EXPECT_EQ(FiltersInGraph(), (Names{L"Splitter", L"Zolt Quicktime Audio Decoder"}));

    ASSERT_OK(DeleteSubgraphFromOutputPin(m_pGraph, pPin));
    pKyAudio->AddOutput(kPcm);
    ASSERT_OK(DecodeAudio(m_pGraph, kDirect | EZAD_AllowQuickTimeDecoder, pPin, &m_pDecoded));
    EXPECT_EQ(FilterNameOf(m_pDecoded), L"Zolt Audio Decoder 2");
}

TEST_F(DecodeChains, DirectVideoPathFallsBackAsTheFlagsAllow)
{
    IPin* pPin = m_pSplitter->AddOutput(kCompressedVideo);
    InstallDecoder(CLSID_KyVideoDecoder, {});
    for (const CLSID& clsid : {CLSID_KyQTVideoDecoder, CLSID_AVIDec, CLSID_KyColorspace})
        InstallDecoder(clsid, {kPictures});

    const std::pair<LONG, Names> cases[] = {
        {0, {L"Splitter"}},
        {EZVD_AllowColorspaceConverter, {L"Splitter", L"Zolt Colorspace Converter"}},
        {EZVD_AllowColorspaceConverter | EZVD_AllowAviDecompressor, {L"AVI Decompressor", L"Splitter"}},
        {EZVD_AllowAviDecompressor | EZVD_AllowQuickTimeDecoder, {L"Splitter", L"Zolt Quicktime Video Decoder"}},
    };
    for (const auto& [allowed, filters] : cases)
    {
        const LONG flags = EZVD_NoSourceGraphBuilder | EZVD_ZoltDecoderOnly | allowed;
        EXPECT_EQ(SUCCEEDED(DecodeVideo(m_pGraph, flags, pPin, nullptr, &m_pDecoded, &m_pLine21)), allowed != 0);
        EXPECT_EQ(FiltersInGraph(), filters);
        DeleteSubgraphFromOutputPin(m_pGraph, pPin);
    }
}

TEST_F(DecodeChains, KyVideoTakesSubpicturesAndGivesCaptions)
{
    IPin* pVideo = m_pSplitter->AddOutput(kCompressedVideo);
    IPin* pSubpicture = m_pSplitter->AddOutput(CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_DVD_SUBPICTURE));
    IPin* pSubpictureInput = InstallDecoder(CLSID_KyVideoDecoder, {kPictures, kCaptions})->AddInput();

    ASSERT_OK(DecodeVideo(m_pGraph, EZVD_NoSourceGraphBuilder, pVideo, pSubpicture, &m_pDecoded, &m_pLine21));
    EXPECT_EQ(FilterNameOf(m_pDecoded), L"Zolt Video Decoder");
    EXPECT_EQ(PeerOf(pSubpicture).Get(), pSubpictureInput);
    EXPECT_TRUE(PinHasMediaType(m_pLine21, MEDIATYPE_AUXLine21Data, GUID_NULL));
}

TEST_F(DecodeChains, BuilderMustHandBackOnePictureAndAtMostCaptions)
{
    const auto pBuilder = MakeFilter<CFakeBuilder>();
    Install(CLSID_KyDSSrcGraphBuilder, pBuilder);
    const PinList sources{m_pSplitter->AddOutput(kCompressedVideo), m_pSplitter->AddOutput(kCompressedVideo)};
    IPin* pPictures = m_pSplitter->AddOutput(kPictures);
    IPin* pCaptions = m_pSplitter->AddOutput(kCaptions);
    IPin* pAudio = m_pSplitter->AddOutput(kPcm);
    const auto decode = [&](const PinList& decoded) {
        pBuilder->decoded = decoded;
        return DecodeVideo(m_pGraph, 0, sources[0], sources[1], &m_pDecoded, &m_pLine21);
    };

    ASSERT_OK(decode({pAudio, pCaptions, pPictures}));
    EXPECT_TRUE(pBuilder->given == sources);
    EXPECT_EQ(m_pDecoded.Get(), pPictures);
    EXPECT_EQ(m_pLine21.Get(), pCaptions);

    EXPECT_HR(E_UNEXPECTED, decode({pCaptions}));
    EXPECT_HR(E_UNEXPECTED, decode({pPictures, pPictures, pCaptions}));
    EXPECT_FALSE(m_pDecoded);

    pBuilder->decoded = {pAudio, pAudio};
    EXPECT_HR(E_UNEXPECTED, DecodeAudio_internal(m_pGraph, 0, pAudio, &m_pDecoded));
}
} // namespace
