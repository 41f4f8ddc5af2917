#include "../FakeDecoders.h"
#include "../GraphFixture.h"

#include "Helper/Information/AudioStreamCodes.h"
#include "Helper/Information/QVPCAudioCodecInfo.h"
#include "Helper/Information/QVPCAudioStreamInfo.h"
#include "Support/OutValue.h"

using namespace DirectShowHelper;
using Support::ValueOf;

namespace
{
using Info = IQVPCRTAudioStreamInfo;

CComPtr<Info> Describe(CFakeAudioDecoder* pDecoder, BOOL withhold = FALSE)
{
    CComPtr<Info> pInfo;
    EXPECT_OK(CQVPCAudioStreamInfo::CreateAudioStreamInfo(pDecoder, withhold, &pInfo));
    return pInfo;
}

std::wstring CodecName(Info* pInfo)
{
    return ValueOf(CComQIPtr<IQVPCRTAudioStreamInfoName>(pInfo), &IQVPCRTAudioStreamInfoName::GetCodecName);
}

TEST(AudioStreamCodes, DecoderCodesBecomeHostCodes)
{
    for (const auto& [decoder, host] : {std::pair{6, 6}, {7, 8}, {9, 10}, {10, 17}, {11, 11}, {16, 16}, {42, 0}})
        EXPECT_EQ(ConvertKyAudioStreamType(decoder), host);
    for (const auto& [decoder, host] : {std::pair{101, 0}, {112, 11}, {113, 0}, {501, 12}, {513, 24}})
        EXPECT_EQ(ConvertKyModeCode(decoder), host);

    EXPECT_EQ(AudioStreamTypeName(QVPC_AUDIO_STREAM_FLAC), L"FLAC");
    EXPECT_EQ(MpegCodecName(0, 1, true), L"MP3Pro");
    EXPECT_EQ(MpegCodecName(3, 0, false), L"MPEG <invalid> Layer 1");
    EXPECT_EQ(AacCodecName(5, false), L"AAC High Efficiency");
    EXPECT_EQ(AacCodecName(2, true), L"AAC Low Complexity");
}

TEST(AudioStreamInfo, CopiesTheCommonValues)
{
    const auto pDecoder = MakeFilter<CFakeAudioDecoder>();
    const CComPtr<Info> pInfo = Describe(pDecoder);
    pDecoder->channelMask = 0x3;

    EXPECT_TRUE(ValueOf(pInfo, &Info::GetStreamFlag));
    EXPECT_EQ(ValueOf(pInfo, &Info::GetStreamType), QVPC_AUDIO_STREAM_AC3);
    EXPECT_EQ(ValueOf(pInfo, &Info::GetBitRate), 448000);
    EXPECT_EQ(ValueOf(pInfo, &Info::GetBitRateKbit), 448);
    EXPECT_EQ(ValueOf(pInfo, &Info::GetSamplingRate), 48000);
    EXPECT_EQ(ValueOf(pInfo, &Info::GetShortValue), 0xFFFF);
    EXPECT_EQ(ValueOf(pInfo, &Info::GetLongValue), 77);
    EXPECT_EQ(ValueOf(pInfo, &Info::GetChannelMask), 0x3F);
    EXPECT_EQ(ValueOf(pInfo, &Info::GetModeCode), 12);
}

TEST(AudioStreamInfo, FirstFormatInterfaceDecidesTheClass)
{
    const auto pDecoder = MakeFilter<CFakeAudioDecoder>();
    const CComQIPtr<IQVPCRTAudioStreamInfoAc3> pAc3(Describe(pDecoder));
    EXPECT_EQ(ValueOf(pAc3, &IQVPCRTAudioStreamInfoAc3::GetAc3Mode), 4);
    EXPECT_EQ(ValueOf(pAc3, &IQVPCRTAudioStreamInfoAc3::GetAc3Value1), 11);
    EXPECT_EQ(ValueOf(pAc3, &IQVPCRTAudioStreamInfoAc3::GetAc3Value8), 18);
    EXPECT_FALSE(CComQIPtr<IQVPCRTAudioStreamInfoMpeg>(pAc3));

    pDecoder->Hide<IKyAudioStreamInfoAc3>();
    pDecoder->mpegVersion = 4;
    EXPECT_EQ(CodecName(Describe(pDecoder)), L"MPEG 2.5 Layer 3");

    pDecoder->Hide<IKyAudioStreamInfoMpeg>();
    EXPECT_EQ(CodecName(Describe(pDecoder)), L"AAC Parametric Stereo");

    pDecoder->Hide<IKyAudioStreamInfoAac>();
    const CComQIPtr<IQVPCRTAudioStreamInfoWvlp> pWvlp(Describe(pDecoder));
    EXPECT_EQ(ValueOf(pWvlp, &IQVPCRTAudioStreamInfoWvlp::GetWvlpMode), 1);

    pDecoder->Hide<IKyAudioStreamInfoWvlp>();
    EXPECT_EQ(CodecName(Describe(pDecoder)), L"AC3 Audio");
}

TEST(AudioStreamInfo, WithheldOrUnreadableStreamReportsNothing)
{
    const auto pDecoder = MakeFilter<CFakeAudioDecoder>();
    const CComPtr<Info> pWithheld = Describe(pDecoder, TRUE);
    EXPECT_FALSE(CComQIPtr<IQVPCRTAudioStreamInfoAc3>(pWithheld));
    pDecoder->Refuse("GetStreamType");

    for (const CComPtr<Info>& pInfo : {pWithheld, Describe(pDecoder)})
    {
        LONG bitRate = 1;
        EXPECT_EQ(ValueOf(pInfo, &Info::GetStreamType), QVPC_AUDIO_STREAM_UNAVAILABLE);
        EXPECT_HR(E_UNEXPECTED, pInfo->GetBitRate(&bitRate));
        EXPECT_EQ(bitRate, 0);
        EXPECT_EQ(CodecName(pInfo), L"");
    }
}

TEST(AudioStreamInfo, HalfReadStreamIsNotHandedOut)
{
    const auto pDecoder = MakeFilter<CFakeAudioDecoder>();
    pDecoder->Refuse("GetLongValue");
    EXPECT_TRUE(Describe(pDecoder));

    CComPtr<Info> pInfo;
    pDecoder->Refuse("GetShortValue");
    EXPECT_HR(E_FAIL, CQVPCAudioStreamInfo::CreateAudioStreamInfo(pDecoder, FALSE, &pInfo));
    EXPECT_FALSE(pInfo);
}

class AudioCodecInfo : public GraphFixture
{
protected:
    // The stream type tells the filters apart.
    CComPtr<CFakeAudioDecoder> AddReporting(REFCLSID clsid, KyAudioStreamType type)
    {
        const auto pFilter = Add<CFakeAudioDecoder>(nullptr, clsid);
        pFilter->streamType = type;
        return pFilter;
    }

    // The types of the input, the decoded and the output stream, and the type checked last; -9 for a getter that fails.
    std::vector<int> Snapshot()
    {
        std::vector<CComPtr<IBaseFilter>> filters;
        DirectShowHelper::ListGraphFilters(m_pGraph, filters);
        CComPtr<IQVPCRTAudioCodecInfo> pCodecs;
        EXPECT_OK(CQVPCAudioCodecInfo::CreateAudioCodecInfo(filters, FALSE, &pCodecs));

        std::vector<int> types;
        for (const auto get : {&IQVPCRTAudioCodecInfo::GetInputStreamInfo, &IQVPCRTAudioCodecInfo::GetDecodedStreamInfo,
                               &IQVPCRTAudioCodecInfo::GetOutputStreamInfo})
        {
            CComPtr<Info> pInfo;
            types.push_back((pCodecs.Get()->*get)(&pInfo) == E_POINTER ? -9 : ValueOf(pInfo, &Info::GetStreamType));
        }

        QVPCAudioStreamType lastChecked{};
        VARIANT_BOOL accepted = VARIANT_FALSE;
        const CComQIPtr<IQVPCRTAudioCodecAvailabilityInfo> pAvailability(pCodecs);
        EXPECT_OK(pAvailability->GetLastCheckedAudioStreamType(&lastChecked, &accepted));
        EXPECT_EQ(accepted == VARIANT_TRUE, types[0] == -9) << "The fake accepts nothing.";
        types.push_back(lastChecked);
        return types;
    }
};

TEST_F(AudioCodecInfo, DecoderAndProcessorStandInForEachOther)
{
    EXPECT_EQ(Snapshot(), (std::vector{-9, -9, -9, 0}));

    const auto pProcessor = AddReporting(CLSID_KySoundProc, KyAudioStreamTypePcm);
    EXPECT_EQ(Snapshot(), (std::vector{4, 4, 4, 4}));

    AddReporting(CLSID_KyAudioDecoder2, KyAudioStreamTypeAac);
    EXPECT_EQ(Snapshot(), (std::vector{5, 5, 4, 5}));

    ASSERT_OK(m_pGraph->RemoveFilter(pProcessor));
    EXPECT_EQ(Snapshot(), (std::vector{5, 5, 5, 5}));
}

TEST_F(AudioCodecInfo, FollowsTheSelectedInputOfTheSwitcher)
{
    const auto pSwitcher = Add<Support::CRecordingAudioDecoder>(L"Switcher", CLSID_KySoundSwitch);
    Link(AddReporting(CLSID_KyAudioDecoder2, KyAudioStreamTypeMpeg), pSwitcher);
    Link(AddReporting(CLSID_KyAudioDecoder2, KyAudioStreamTypeAac), pSwitcher);
    Link(AddReporting(CLSID_KyQTAudioDecoder, KyAudioStreamTypeAmr), pSwitcher);
    AddReporting(CLSID_KySoundProc, KyAudioStreamTypePcm);

    pSwitcher->selectedInput = 1;
    EXPECT_EQ(Snapshot(), (std::vector{5, 5, 4, 5}));
    pSwitcher->selectedInput = 2;
    EXPECT_EQ(Snapshot(), (std::vector{-9, -9, -9, 0}));
}
} // namespace
