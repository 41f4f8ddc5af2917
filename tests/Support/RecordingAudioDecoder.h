// Stands for the outside audio decoder, sound processor and sound switcher. Its input is a 5.1 stream.
#pragma once

#include "Outside/AudioFilters.h"
#include "Outside/AudioProcessing.h"
#include "Outside/FilterStatistics.h"
#include "Support/RecordingFilter.h"

namespace Support
{
// Plays the part of several audio filters in one object, without processing any sound. Setters go
// through Record, which notes the call with its arguments and returns S_OK or the failure chosen
// with Refuse. Getters answer from the public fields or from fixed values and are not passed to
// Record. A test therefore sets the fields before the component asks, and checks the notes after
// the component has configured the filter.
class CRecordingAudioDecoder : public WithInterfaces<CRecordingFilter, IKyAudioRemix, IKyAc3Drc, IKySoundProcConfig,
                                                     IKyAudioControl, IKyAudioStreamInfo, IKyAudioStreamInfoMpeg,
                                                     IStatisticsSwitch, IAudioFormatQuery, IKyStreamSwitch>
{
public:
    // Another class id lets the same fake appear as a different filter.
    explicit CRecordingAudioDecoder(const CLSID& classId = CLSID_KyAudioDecoder2) : WithInterfaces(classId) {}

    LONG streamType = KyAudioStreamTypeAc3;
    LONG mpegVersion = 1;
    // With E_FAIL here, GetMpegVersion and GetMpegLayer return E_FAIL and leave their
    // out-parameter unwritten.
    HRESULT mpegResult = S_OK; // Both MPEG values fail with it.
    // Six bits are set, one for each channel of m_format.
    LONG channelMask = 0x3F;
    LONG selectedInput = 0;

    // Arguments are noted in decimal, so a mask of 0x3F reads 63 in the expected text.
    STDMETHODIMP SetSpeakerSetup(KyAudioSpeakerMode mode, DWORD mask) override
    {
        return Record("SetSpeakerSetup", mode, mask);
    }
    STDMETHODIMP SetUpmixType(KyAudioStreamType stream, KyAudioRemixType type) override
    {
        return Record("SetUpmixType", stream, type);
    }
    STDMETHODIMP SetDownmixType(KyAudioStreamType stream, KyAudioRemixType type) override
    {
        return Record("SetDownmixType", stream, type);
    }
    STDMETHODIMP ClearAll() override { return Record("ClearAll"); }
    // BOOL is an integer type, so the note reads "SetSpdif(1)" and not "SetSpdif(true)".
    STDMETHODIMP SetSpdif(BOOL enable) override { return Record("SetSpdif", enable); }
    STDMETHODIMP SetDrcMode(LONG mode) override { return Record("SetDrcMode", mode); }
    STDMETHODIMP SetDrcScaleHigh(LONG scale) override { return Record("SetDrcScaleHigh", scale); }
    STDMETHODIMP SetDrcScaleLow(LONG scale) override { return Record("SetDrcScaleLow", scale); }
    STDMETHODIMP SetDialNorm(LONG mode) override { return Record("SetDialNorm", mode); }
    STDMETHODIMP SetDialogueLevel(LONG level) override { return Record("SetDialogueLevel", level); }
    // The factor is written in the stream's default format: 0.5f reads "0.5" and 1.0f reads "1".
    STDMETHODIMP SetAmpFactor(float factor) override { return Record("SetAmpFactor", factor); }
    STDMETHODIMP EnableStatistics(BOOL enable) override { return Record("EnableStatistics", enable); }

    STDMETHODIMP GetInputStreamInfo(IKyAudioStreamInfo** ppInfo) override
    {
        // The object is its own stream info. QueryInterface adds a reference, which the caller has
        // to release.
        return QueryInterface(IID_PPV_ARGS(ppInfo));
    }
    // Input and output share one answer, so type, rate and channel mask cannot differ between
    // them.
    STDMETHODIMP GetOutputStreamInfo(IKyAudioStreamInfo** ppInfo) override { return GetInputStreamInfo(ppInfo); }
    STDMETHODIMP GetStreamType(LONG* pType) override { return ReturnValue(pType, streamType); }
    STDMETHODIMP GetBitRateKbit(LONG* pRate) override { return ReturnValue(pRate, 448); }
    STDMETHODIMP GetSamplingRate(LONG* pRate) override { return ReturnValue(pRate, 48000); }
    STDMETHODIMP GetChannelMask(LONG* pMask) override { return ReturnValue(pMask, channelMask); }
    STDMETHODIMP GetMpegVersion(LONG* pVersion) override
    {
        return FAILED(mpegResult) ? mpegResult : ReturnValue(pVersion, mpegVersion);
    }
    STDMETHODIMP GetMpegLayer(LONG* pLayer) override
    {
        return FAILED(mpegResult) ? mpegResult : ReturnValue(pLayer, 3);
    }
    STDMETHODIMP GetSelectedInput(LONG* pInput) override { return ReturnValue(pInput, selectedInput); }
    // Points into this object: the format lives only as long as the filter and is not the caller's
    // to free.
    STDMETHODIMP GetAudioFormat(void** ppFormat) override { return ReturnValue(ppFormat, &m_format); }

    // A call to one of these still leaves its bare name among the notes, such as
    // "FixOutputFormat()", so a test that compares the notes sees it. Out-parameters are not
    // written.
    UNUSED_METHOD(SetOutputFormat, const void*)
    UNUSED_METHOD(FixOutputFormat, BOOL)
    UNUSED_METHOD(GetStreamFlag, BOOL*)
    UNUSED_METHOD(GetShortValue, WORD*)
    UNUSED_METHOD(GetLongValue, LONG*)
    UNUSED_METHOD(GetModeCode, LONG*)
    UNUSED_METHOD(GetIsMp3Pro, BOOL*)
    UNUSED_METHOD(GetInputCount, LONG*)
    UNUSED_METHOD(SelectInput, LONG)
    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved5)
    UNUSED_METHOD(Reserved6)
    UNUSED_METHOD(Reserved7)
    UNUSED_METHOD(Reserved8)
    UNUSED_METHOD(Reserved9)
    UNUSED_METHOD(Reserved10)
    UNUSED_METHOD(Reserved11)
    UNUSED_METHOD(Reserved12)
    UNUSED_METHOD(Reserved13)
    UNUSED_METHOD(Reserved14)
    UNUSED_METHOD(Reserved15)

private:
    // The fields depend on one another: 6 channels of 16 bits make blocks of 12 bytes, and 48000
    // blocks a second make 576000 bytes. Change them together, along with GetSamplingRate.
    WAVEFORMATEX m_format{WAVE_FORMAT_PCM, 6, 48000, 576000, 12, 16, 0};
};
} // namespace Support
