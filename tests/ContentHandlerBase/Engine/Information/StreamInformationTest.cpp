/*
 * Checks how audio details and performance values are read from media types, decoders and the
 * filters of a graph. The audio tests give Describe a function that fills a dictionary, and
 * compare the one line of text it makes of the result. Fake decoders and a fake video mixer supply
 * the answers, which the tests alter between reads. Tests on a graph look filters up through
 * Filters() anew for each read, so that filters added in between count.
 */
#include "ContentHandlerBase/Engine/Information/AudioStreamTrace.h"
#include "ContentHandlerBase/Engine/Information/DebugInfoHelper.h"
#include "ContentHandlerBase/Engine/Information/PerformanceValues.h"
#include "ContentHandlerBase/Engine/GraphOfFakes.h"
#include "Helper/Graph/Filters.h"
#include "Outside/Ids/AudioSubtypes.h"
#include "Outside/SourceFilterClasses.h"
#include "Public/Ids/Diagnostics.h"
#include "Support/LoggingHost.h"
#include "Support/RecordingAudioDecoder.h"
#include "Support/RecordingVideoDecoder.h"
#include "Support/RecordingVideoMixer.h"

using namespace QVPC;
using Support::CRecordingAudioDecoder;
using Support::CRecordingFilter;

namespace
{
// The five audio values as "name|FourCC|bits per second|samples per second|channels".
std::wstring Describe(const std::function<void(IQVCFStringVariantDictionary*)>& fill)
{
    CComPtr<IQVCFStringVariantDictionary> pDictionary;
    CComPtr<IQVCFConstStringVariantDictionary> pValues;
    if (FAILED(pDictionary.CoCreateInstance(CLSID_QVCFStringVariantDictionary)))
        return L"no dictionary";
    fill(pDictionary);
    EXPECT_OK(pDictionary->GetConstAccessor(&pValues));

    std::wstring text;
    for (const wchar_t* pszKey :
         {DebugInfo::AudioCodecName, DebugInfo::AudioCodecFourCC, DebugInfo::AudioCodecBitsPerSecond,
          DebugInfo::AudioCodecSamplesPerSecond, DebugInfo::AudioCodecNumberOfChannels})
    {
        CComVariant value;
        // A key that was not filled adds nothing but its separator, so an untouched dictionary
        // gives "||||". A value that is not VT_I4 is read as a string, so these keys must hold one
        // of the two types.
        if (SUCCEEDED(pValues->GetValue(CComBSTR(pszKey), &value)))
            text += value.vt == VT_I4 ? std::to_wstring(value.lVal) : value.bstrVal;
        text += L'|';
    }
    text.pop_back();
    return text;
}

// The size is separate from the block, so that a case can pass a format block that ends too early.
CMediaType AudioType(const GUID& subtype, const GUID& format, const void* pBlock, size_t size)
{
    CMediaType type(MEDIATYPE_Audio, subtype);
    type.SetFormat(format, {static_cast<const BYTE*>(pBlock), size});
    return type;
}

// Two channels of 16 bits take 4 bytes a sample, so 48000 samples a second are 192000 bytes or
// 1536000 bits. The format tag stays PCM whatever the subtype, so a different name in the result
// comes from the subtype.
CMediaType Wave(const GUID& subtype, DWORD dwRate, size_t size = sizeof(WAVEFORMATEX))
{
    const WAVEFORMATEX format{WAVE_FORMAT_PCM, 2, dwRate, dwRate * 4, 4, 16, 0};
    return AudioType(subtype, FORMAT_WaveFormatEx, &format, size);
}

TEST(DebugInfo, MediaTypeGivesWhatItsSubtypeAndFormatBlockHold)
{
    // The format block begins with the channels, followed by the samples per second. Eight bytes
    // hold both. Four bytes hold the channels whole, yet nothing is taken from a block that short.
    const DWORD vorbis[] = {6, 44100};
    // A subtype without a known name shows its FourCC instead. The MP3 block of 8 bytes includes
    // the channels and the sample rate, but as it is shorter than WAVEFORMATEX only the name is
    // given.
    const std::pair<CMediaType, const wchar_t*> cases[] = {
        {Wave(MEDIASUBTYPE_PCM, 48000), L"PCM||1536000|48000|2"},
        {Wave(FourCCSubtype(MAKEFOURCC('s', 'a', 'm', 'r')), 8000), L"|samr|256000|8000|2"},
        {Wave(FourCCSubtype(0x55), 48000, 8), L"MPEG Layer 3||||"},
        {AudioType(MEDIASUBTYPE_Vorbis2, FORMAT_VorbisFormat2, vorbis, 8), L"Vorbis|||44100|6"},
        {AudioType(MEDIASUBTYPE_Vorbis2, FORMAT_VorbisFormat2, vorbis, 4), L"Vorbis||||"},
        {CMediaType(MEDIATYPE_Midi), L"MIDI||||"},
        {CMediaType(MEDIATYPE_Video, MEDIASUBTYPE_YUY2), L"||||"},
    };
    for (const auto& [type, expected] : cases)
        EXPECT_EQ(Describe([&](auto* pDictionary) { DIH::ExtractDebugInfoFromMediaType(pDictionary, type); }),
                  expected);
}

TEST(DebugInfo, DecoderNamesTheMpegVersionAndLayer)
{
    const CComPtr pDecoder = new CRecordingAudioDecoder;
    const auto describe = [&] {
        return Describe(
            [&](auto* pDictionary) { DIH::ExtractDebugInfoFromKyAudio(pDictionary, pDecoder->GetUnknown()); });
    };
    pDecoder->streamType = KyAudioStreamTypeMpeg;
    pDecoder->mpegVersion = 4;
    EXPECT_EQ(describe(), L"MPEG 2.5 Layer 3||448000|48000|6");

    // Without a channel mask the number of channels is left out, not given as 0. Without the MPEG
    // interface the name loses version and layer, but the other values stay.
    pDecoder->channelMask = 0;
    pDecoder->Hide<IKyAudioStreamInfoMpeg>();
    EXPECT_EQ(describe(), L"MPEG||448000|48000|");
}

namespace
{
// The logging host is announced to the whole machine.
class DebugInfoExclusive : public testing::Test, protected Support::LogCapture
{
};
} // namespace

TEST_F(DebugInfoExclusive, DecoderIsAskedForTheMpegLayerAlsoWhenTheVersionFails)
{
    const CComPtr pDecoder = new CRecordingAudioDecoder;
    pDecoder->streamType = KyAudioStreamTypeMpeg;
    pDecoder->mpegResult = E_UNEXPECTED;
    std::wstring description;
    const auto log = MessagesOf([&] {
        description =
            Describe([&](auto* pDictionary) { DIH::ExtractDebugInfoFromKyAudio(pDictionary, pDecoder->GetUnknown()); });
    });
    EXPECT_EQ(L"MPEG||448000|48000|6", description);
    // The description is the same whether or not the layer was asked for, so only the logged
    // failures of both calls prove it.
    for (const char* pszCall : {"pMpegInfo->GetMpegVersion(&lVersion)", "pMpegInfo->GetMpegLayer(&lLayer)"})
        EXPECT_THAT(log, testing::Contains(testing::HasSubstr(std::string("), from call ") + pszCall))) << pszCall;
}

using StreamInformation = GraphOfFakes;

TEST_F(StreamInformation, TraceFollowsTheSelectedAudioPinOfTheSplitter)
{
    const auto describe = [&] {
        return Describe([&](auto* pDictionary) {
            std::vector<CComPtr<IBaseFilter>> graphFilters;
            DirectShowHelper::ListGraphFilters(m_pGraph, graphFilters);
            DescribePlayingAudio(graphFilters, Filters(), pDictionary);
        });
    };
    EXPECT_EQ(describe(), L"||||");

    // The splitter gets a video pin and three audio pins: the first leads to a plain filter, the
    // second through the decrypter to the audio decoder, and the third is left unconnected.
    const auto pSplitter = Add<CRecordingFilter>(CLSID_KyMkvSplitter);
    const auto pOtherDecoder = Add<CRecordingFilter>();
    const auto pDecrypter = Add<CRecordingFilter>(CLSID_DTFilter);
    const auto pDecoder = Add<CRecordingAudioDecoder>();
    const CMediaType type = Wave(MEDIASUBTYPE_PCM, 22050);
    pSplitter->AddOutput(CMediaType(MEDIATYPE_Video));
    ASSERT_OK(m_pGraph->ConnectDirect(pSplitter->AddOutput(type), pOtherDecoder->AddInput(), nullptr));
    ASSERT_OK(m_pGraph->ConnectDirect(pSplitter->AddOutput(type), pDecrypter->AddInput(), nullptr));
    ASSERT_OK(m_pGraph->ConnectDirect(pDecrypter->AddOutput(type), pDecoder->AddInput(), nullptr));
    pSplitter->AddOutput(type);

    // The plain filter has no details to give, so the values are those of the media type: 22050
    // samples of 4 bytes are 705600 bits a second.
    EXPECT_EQ(describe(), L"PCM||705600|22050|2");
    // The index counts audio pins alone. 1 is the pin behind the decrypter, where the decoder's
    // own values replace those of the media type, and 2 is the unconnected pin, which gives
    // nothing.
    pDecoder->selectedInput = 1;
    EXPECT_EQ(describe(), L"AC3||448000|48000|6");
    pDecoder->selectedInput = 2;
    EXPECT_EQ(describe(), L"||||");
}

TEST_F(StreamInformation, PerformanceValuesComeFromTheFilterThatKnowsThem)
{
    CComVariant value;
    // Every read overwrites the shared value, and a failed one must leave it empty and not with
    // the result of the read before.
    const auto read = [&](const wchar_t* pszId, HRESULT expected = S_OK) {
        EXPECT_HR(expected, ReadPerformanceValue(Filters(), pszId, value));
        return value;
    };
    EXPECT_EQ(read(PerformanceData::VideoFourcc, E_NOINTERFACE).vt, VT_EMPTY);
    EXPECT_EQ(read(PerformanceData::AudioStereoMode).vt, VT_EMPTY);

    Add<Support::CRecordingVideoMixer>();
    EXPECT_EQ(read(PerformanceData::VideoAverageFrameRate), CComVariant(2997));
    EXPECT_EQ(read(PerformanceData::VideoDroppedFrames), CComVariant(3));

    const auto pVideo = Add<Support::CRecordingVideoDecoder>();
    EXPECT_EQ(read(PerformanceData::VideoCompressorName).vt, VT_EMPTY);
    // "avc1" read as a little-endian number is 0x31637661. Two bytes are too few for a bit rate,
    // so that read fails. The name's 7 bytes are three UTF-16 characters and half of a fourth,
    // which is dropped.
    pVideo->properties = {{KY_PROPERTY_VD_FOURCC, "avc1"},
                          {KY_PROPERTY_VD_BITRATE, "xx"},
                          {KY_PROPERTY_VD_COMPRESSOR_NAME, std::string("A\0V\0C\0!", 7)}}; // Cut off, and not ended.
    EXPECT_EQ(read(PerformanceData::VideoFourcc), CComVariant(0x31637661u));
    EXPECT_EQ(read(PerformanceData::VideoBitrate, E_FAIL).vt, VT_EMPTY);
    EXPECT_EQ(read(PerformanceData::VideoCompressorName), CComVariant(L"AVC"));
    // Asked for the size alone, a decoder may answer as for too small a buffer.
    pVideo->hrWithoutBuffer = HRESULT_FROM_WIN32(ERROR_MORE_DATA);
    EXPECT_EQ(read(PerformanceData::VideoCompressorName), CComVariant(L"AVC"));
    pVideo->properties.erase(KY_PROPERTY_VD_COMPRESSOR_NAME);
    // The same answer now comes without any data behind it, so it is passed on as the failure it
    // is.
    EXPECT_EQ(read(PerformanceData::VideoCompressorName, HRESULT_FROM_WIN32(ERROR_MORE_DATA)).vt, VT_EMPTY);

    const auto pAudio = Add<CRecordingAudioDecoder>();
    EXPECT_EQ(read(PerformanceData::AudioNumberOfChannels).vt, VT_UI2);
    EXPECT_EQ(value.uiVal, 6);
    EXPECT_EQ(read(PerformanceData::AudioBitrate), CComVariant(448u));
    read(PerformanceData::AudioBitrate);
    // Both reads of the bit rate together may switch the decoder's statistics on and off just
    // once.
    EXPECT_THAT(pAudio->TakeCalls(), testing::ElementsAre("EnableStatistics(1)", "EnableStatistics(0)"));
}
} // namespace
