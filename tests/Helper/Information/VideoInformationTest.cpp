#include "../FakeDecoders.h"
#include "../GraphFixture.h"

#include "Helper/Information/QVPCVideoCodecInfo.h"
#include "Support/LoggingHost.h"
#include "Support/OutValue.h"

using Support::ValueOf;

namespace
{
using Info = IQVPCRTVideoStreamInfo;

class CFakeRenderer : public WithInterfaces<Support::CRecordingFilter, IQualProp>
{
public:
    STDMETHODIMP get_AvgFrameRate(int* pRate) override { return ReturnValue(pRate, 2997); }
    UNUSED_METHOD(get_FramesDroppedInRenderer, int*)
    UNUSED_METHOD(get_FramesDrawn, int*)
    UNUSED_METHOD(get_Jitter, int*)
    UNUSED_METHOD(get_AvgSyncOffset, int*)
    UNUSED_METHOD(get_DevSyncOffset, int*)
};

template <class T>
std::string BytesOf(const T& value)
{
    return {reinterpret_cast<const char*>(&value), sizeof(value)};
}

std::pair<LONG, LONG> Pair(SIZE size)
{
    return {size.cx, size.cy};
}

// 50 pictures a second at 6 Mbit/s.
CMediaType Compressed(REFGUID subType)
{
    VIDEOINFOHEADER header{};
    header.AvgTimePerFrame = 200'000;
    header.dwBitRate = 6'000'000;
    CMediaType type(MEDIATYPE_Video, subType);
    type.SetFormatFrom(FORMAT_VideoInfo, header);
    return type;
}

// 25 pictures of 720 x 576 a second, top row first.
CMediaType Pictures(DWORD aspectX, DWORD aspectY)
{
    VIDEOINFOHEADER2 header{};
    header.AvgTimePerFrame = 400'000;
    header.dwPictAspectRatioX = aspectX;
    header.dwPictAspectRatioY = aspectY;
    header.bmiHeader.biWidth = 720;
    header.bmiHeader.biHeight = -576;
    CMediaType type(MEDIATYPE_Video, MEDIASUBTYPE_YV12);
    type.SetFormatFrom(FORMAT_VideoInfo2, header);
    return type;
}

class VideoCodecInfo : public GraphFixture
{
protected:
    CComPtr<CFakeVideoDecoder> BuildGraph(REFCLSID decoder,
                                          const CMediaType& input = Compressed(MEDIASUBTYPE_MPEG2_VIDEO),
                                          const CMediaType& output = Pictures(16, 9))
    {
        DirectShowHelper::ClearGraph(m_pGraph);
        const auto pDecoder = Add<CFakeVideoDecoder>(L"Decoder", decoder);
        Link(Add(L"Source"), pDecoder, input);
        Link(pDecoder, Add<CFakeRenderer>(L"Renderer"), output);
        return pDecoder;
    }

    HRESULT Snapshot()
    {
        std::vector<CComPtr<IBaseFilter>> filters;
        DirectShowHelper::ListGraphFilters(m_pGraph, filters);
        CComPtr<IQVPCRTVideoCodecInfo> pCodecs;
        RETURN_IF_FAILED(CQVPCVideoCodecInfo::CreateVideoCodecInfo(filters, &pCodecs));
        return pCodecs->GetVideoStreamInfo(&m_pInfo);
    }

    CComPtr<Info> m_pInfo;
};

TEST_F(VideoCodecInfo, SystemDecoderIsDescribedByItsConnections)
{
    BuildGraph(CLSID_CMPEG2VidDecoderDS);
    ASSERT_OK(Snapshot());
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamFourcc), L"MPG2");
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamCompressorName), L"MPEG-2");
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamType), QVPC_VIDEO_STREAM_MPEG2);
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetBitRate), 6'000'000);
    EXPECT_DOUBLE_EQ(ValueOf(m_pInfo, &Info::GetStreamFrameRate), 25);
    EXPECT_DOUBLE_EQ(ValueOf(m_pInfo, &Info::GetPlaybackFrameRate), 29.97);
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetNativeResolution)), Pair({720, 576}));
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetAspectRatio)), Pair({16, 9}));

    BuildGraph(CLSID_CMPEG2VidDecoderDS, Compressed(MEDIASUBTYPE_H264), Pictures(0, 0));
    ASSERT_OK(Snapshot());
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamType), QVPC_VIDEO_STREAM_UNKNOWN);
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetAspectRatio)), Pair({720, 576}));

    CMediaType shortFormat = Pictures(16, 9);
    --shortFormat.cbFormat;
    BuildGraph(CLSID_CMPEG2VidDecoderDS, Compressed(MEDIASUBTYPE_H264), shortFormat);
    ASSERT_OK(Snapshot());
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetNativeResolution)), Pair({0, 0}));
    EXPECT_DOUBLE_EQ(ValueOf(m_pInfo, &Info::GetStreamFrameRate), 50);
}

TEST_F(VideoCodecInfo, CodecPropertiesWinOverTheConnections)
{
    const auto pDecoder = BuildGraph(CLSID_KyVideoDecoderHD);
    pDecoder->codecValues = {{CODECAPI_KyVideoDecoderDXVA, true},
                             {CODECAPI_KyVideoDecoderInterlaceMode, 1},
                             {CODECAPI_KyVideoDecoderCompressorName, L"HEVC"},
                             {CODECAPI_KyVideoDecoderFrameRate, 1001ULL << 32 | 24000},
                             {CODECAPI_KyVideoDecoderPlaybackFrameRate, L"23"},
                             {CODECAPI_KyVideoDecoderBitRate, 1234u},
                             {CODECAPI_KyVideoDecoderResolution, 0x050002D0},
                             {CODECAPI_KyVideoDecoderAspectRatio, 0x00040003}};
    ASSERT_OK(Snapshot());
    EXPECT_TRUE(ValueOf(m_pInfo, &Info::GetDXVA));
    EXPECT_TRUE(ValueOf(m_pInfo, &Info::GetIsInterlaced));
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamCompressorName), L"HEVC");
    EXPECT_NEAR(ValueOf(m_pInfo, &Info::GetStreamFrameRate), 23.976, 0.001);
    EXPECT_DOUBLE_EQ(ValueOf(m_pInfo, &Info::GetPlaybackFrameRate), 23);
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetBitRate), 1234);
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetNativeResolution)), Pair({1280, 720}));
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetAspectRatio)), Pair({4, 3}));

    pDecoder->codecValues = {{CODECAPI_KyVideoDecoderFrameRate, 24000ULL}};
    ASSERT_OK(Snapshot());
    EXPECT_DOUBLE_EQ(ValueOf(m_pInfo, &Info::GetStreamFrameRate), 25) << "A denominator of 0 says nothing.";

    pDecoder->codecValues = {{CODECAPI_KyVideoDecoderBitRate, L"high"}};
    EXPECT_HR(DISP_E_TYPEMISMATCH, Snapshot());
}

TEST_F(VideoCodecInfo, OlderDecoderIsReadThroughItsPropertySet)
{
    const auto pDecoder = BuildGraph(CLSID_KyVideoDecoderOld);
    pDecoder->Hide<ICodecAPI>();
    ASSERT_OK(Snapshot());
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamCompressorName), L"Unknown");

    const wchar_t unterminatedName[] = {L'V', L'C', L'-', L'1'};
    pDecoder->properties = {{KY_PROPERTY_VD_FOURCC, BytesOf(0x31435657)},
                            {KY_PROPERTY_VD_BITRATE, BytesOf(500)},
                            {KY_PROPERTY_VD_COMPRESSOR_NAME, BytesOf(unterminatedName)},
                            {KY_PROPERTY_VD_NATIVE_FRAME_SIZE, BytesOf(SIZE{640, 480})},
                            {KY_PROPERTY_VD_ASPECT_RATIO, BytesOf(4)}, // Too short to count.
                            {KY_PROPERTY_VD_MOVIE_RATE, BytesOf(24.0f)},
                            {KY_PROPERTY_VD_PLAYBACK_RATE, BytesOf(23.5f)},
                            {KY_PROPERTY_VD_INTERLACING, BytesOf(TRUE)}};
    ASSERT_OK(Snapshot());
    EXPECT_TRUE(ValueOf(m_pInfo, &Info::GetDXVA));
    EXPECT_TRUE(ValueOf(m_pInfo, &Info::GetIsInterlaced));
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamType), QVPC_VIDEO_STREAM_VC1);
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamCompressorName), L"VC-1");
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetBitRate), 4'000'000);
    EXPECT_DOUBLE_EQ(ValueOf(m_pInfo, &Info::GetStreamFrameRate), 24);
    EXPECT_DOUBLE_EQ(ValueOf(m_pInfo, &Info::GetPlaybackFrameRate), 23.5);
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetNativeResolution)), Pair({640, 480}));
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetAspectRatio)), Pair({0, 0}));

    // Each byte is a character by itself, up to the first zero.
    pDecoder->properties = {{KY_PROPERTY_VD_FOURCC, BytesOf(0x00E98031)}};
    ASSERT_OK(Snapshot());
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamFourcc), L"1\u0080\u00E9");

    pDecoder->Hide<IKyPropertySet>();
    ASSERT_OK(Snapshot());
    EXPECT_FALSE(m_pInfo);
}

TEST_F(VideoCodecInfo, UnknownDecoderLeavesWhatReachesTheRenderer)
{
    BuildGraph(CLSID_AVIDec);
    ASSERT_OK(Snapshot());
    EXPECT_EQ(ValueOf(m_pInfo, &Info::GetStreamCompressorName), L"Unknown");
    EXPECT_EQ(Pair(ValueOf(m_pInfo, &Info::GetNativeResolution)), Pair({720, 576}));
}

TEST_F(VideoCodecInfo, NeedsARendererAndVideo)
{
    EXPECT_HR(E_NOINTERFACE, Snapshot());
    Add<CFakeRenderer>(L"Unconnected");
    EXPECT_HR(E_FAIL, Snapshot());
    BuildGraph(CLSID_KyVideoDecoder, CMediaType(MEDIATYPE_Audio));
    EXPECT_HR(E_FAIL, Snapshot());
}

// The logging host is announced to the whole machine.
class VideoCodecInfoExclusive : public VideoCodecInfo, protected Support::LogCapture
{
protected:
    // The calls that the snapshot logged as failed, in order.
    std::vector<std::string> FailedCalls(HRESULT expected)
    {
        std::vector<std::string> calls;
        for (const std::string& message : MessagesOf([&] { EXPECT_HR(expected, Snapshot()); }))
        {
            if (const size_t from = message.find("), from call "); from != std::string::npos)
                calls.push_back(message.substr(from + 13));
        }
        return calls;
    }
};

TEST_F(VideoCodecInfoExclusive, FailedStepsAreLoggedWithTheirCalls)
{
    using testing::ElementsAre;
    EXPECT_THAT(FailedCalls(E_NOINTERFACE), ElementsAre("DirectShowHelper::QueryGraphInterface(pGraph, IID_IQualProp, "
                                                        "reinterpret_cast<void**>(&pQualProp))",
                                                        "pObj->Initialize(filters)"));

    BuildGraph(CLSID_CMPEG2VidDecoderDS, CMediaType(MEDIATYPE_Audio));
    EXPECT_THAT(FailedCalls(E_FAIL), ElementsAre("CQVPCVideoStreamInfo::CreateVideoStreamInfo(inmt, outmt, pQualProp, "
                                                 "NULL, &m_pVideoStreamInfo)",
                                                 "pObj->Initialize(filters)"));

    DirectShowHelper::ClearGraph(m_pGraph);
    const auto pUnfed = Add<CFakeVideoDecoder>(L"Decoder", CLSID_CMPEG2VidDecoderDS);
    Link(pUnfed, Add<CFakeRenderer>(L"Renderer"), Pictures(16, 9));
    EXPECT_THAT(FailedCalls(E_FAIL),
                ElementsAre("DirectShowHelper::FindFirstPinByMajorType(pVideoDecoder, PINDIR_INPUT, MEDIATYPE_NULL, "
                            "&pVideoPin)",
                            "pObj->Initialize(filters)"));

    const auto pDecoder = BuildGraph(CLSID_KyVideoDecoder);
    pDecoder->codecValues = {{CODECAPI_KyVideoDecoderBitRate, L"high"}};
    EXPECT_THAT(FailedCalls(DISP_E_TYPEMISMATCH),
                ElementsAre("CComUtils::VariantCopyTo(var, &m_lBitRate)", "Initialize(pCodecAPI)",
                            "pObj->Initialize(inmt, outmt, pQualProp, pCodecAPI)",
                            "CQVPCVideoStreamInfo::CreateVideoStreamInfo(inmt, outmt, pQualProp, pCodecAPI, "
                            "&m_pVideoStreamInfo)",
                            "pObj->Initialize(filters)"));

    pDecoder->Hide<ICodecAPI>();
    pDecoder->hrWithoutBuffer = E_NOTIMPL;
    EXPECT_THAT(FailedCalls(S_OK), ElementsAre("pKyPropertySet->Get(AM_KYPROPSETID_VideoDecoding, "
                                               "KY_PROPERTY_VD_COMPRESSOR_NAME, NULL, 0, NULL, 0, &ulSize)"));
}
} // namespace
