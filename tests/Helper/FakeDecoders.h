// The recording decoders, with what decoder configuration and stream information need beyond the settings.
#pragma once

#include "Outside/Ids/VideoDecoderProperties.h"
#include "Support/RecordingAudioDecoder.h"
#include "Support/RecordingVideoDecoder.h"

#include <codecapi.h>

class CFakeVideoDecoder : public WithInterfaces<Support::CRecordingVideoDecoder, IKySubpictureDisplay>
{
public:
    explicit CFakeVideoDecoder(const CLSID& classId = CLSID_KyVideoDecoder) : WithInterfaces(classId) {}

    std::vector<std::pair<GUID, CComVariant>> codecValues;

    STDMETHODIMP GetValue(const GUID* pProperty, VARIANT* pValue) override
    {
        const auto found = std::ranges::find(codecValues, *pProperty, &std::pair<GUID, CComVariant>::first);
        return found != codecValues.end() ? found->second.CopyTo(pValue) : E_NOTIMPL;
    }

    // Is noted as "SetDXVA(I4, 1)".
    STDMETHODIMP SetValue(const GUID* pProperty, VARIANT* pValue) override
    {
        const std::pair<GUID, std::string> names[] = {{CODECAPI_KyVideoDecoderDXVA, "SetDXVA"},
                                                      {CODECAPI_KyVideoDecoderHevc, "SetHevc"},
                                                      {CODECAPI_AVDecVideoAcceleration_MPEG2, "SetMpeg2"},
                                                      {CODECAPI_AVDecVideoAcceleration_VC1, "SetVc1"},
                                                      {CODECAPI_AVDecVideoAcceleration_H264, "SetH264"}};
        const auto found = std::ranges::find(names, *pProperty, &std::pair<GUID, std::string>::first);
        const char* type = pValue->vt == VT_I4 ? "I4" : pValue->vt == VT_UI4 ? "UI4" : "other";
        return Record(found != std::end(names) ? found->second : "SetUnknown", type, pValue->lVal);
    }

    STDMETHODIMP UseDxVA(BOOL use) override { return Record("UseDxVA", use); }
    STDMETHODIMP IsUsingDxVA(BOOL* pUsing) override { return ReturnValue(pUsing, TRUE); }
    STDMETHODIMP UseDefaultSubpictureDisplay() override { return Record("UseDefaultSubpictureDisplay"); }
    STDMETHODIMP UsePaddedSubpictureDisplay() override { return Record("UsePaddedSubpictureDisplay"); }
};

// Answers every format interface; a test hides those that come before the one it means.
class CFakeAudioDecoder
    : public WithInterfaces<Support::CRecordingAudioDecoder, IKyFallbackHandling, IKyAudioSourceStreamInfo2,
                            IKyAudioStreamInfoAc3, IKyAudioStreamInfoAac, IKyAudioStreamInfoWvlp>
{
public:
    explicit CFakeAudioDecoder(const CLSID& classId = CLSID_KyAudioDecoder2) : WithInterfaces(classId)
    {
        Hide<IKyStreamSwitch>();
    }

    STDMETHODIMP SetAbortOnMissingFallback(BOOL abort) override { return Record("SetAbortOnMissingFallback", abort); }

    STDMETHODIMP GetLastCheckedStreamType(LONG* pType, BOOL* pAccepted) override
    {
        *pAccepted = FALSE;
        return ReturnValue(pType, streamType);
    }

    STDMETHODIMP GetStreamType(LONG* pType) override { return Answer("GetStreamType", pType, streamType); }
    STDMETHODIMP GetStreamFlag(BOOL* pFlag) override { return ReturnValue(pFlag, 2); }
    STDMETHODIMP GetShortValue(WORD* pValue) override { return Answer("GetShortValue", pValue, 0xFFFF); }
    STDMETHODIMP GetLongValue(LONG* pValue) override { return Answer("GetLongValue", pValue, 77); }
    STDMETHODIMP GetModeCode(LONG* pMode) override { return ReturnValue(pMode, 501); }

    STDMETHODIMP GetAc3Mode(LONG* pMode) override { return ReturnValue(pMode, 3); }
    STDMETHODIMP GetAc3Value1(LONG* pValue) override { return ReturnValue(pValue, 11); }
    STDMETHODIMP GetAc3Value2(LONG* pValue) override { return ReturnValue(pValue, 12); }
    STDMETHODIMP GetAc3Value3(LONG* pValue) override { return ReturnValue(pValue, 13); }
    STDMETHODIMP GetAc3Value4(LONG* pValue) override { return ReturnValue(pValue, 14); }
    STDMETHODIMP GetAc3Value5(LONG* pValue) override { return ReturnValue(pValue, 15); }
    STDMETHODIMP GetAc3Value6(LONG* pValue) override { return ReturnValue(pValue, 16); }
    STDMETHODIMP GetAc3Value7(LONG* pValue) override { return ReturnValue(pValue, 17); }
    STDMETHODIMP GetAc3Value8(LONG* pValue) override { return ReturnValue(pValue, 18); }
    STDMETHODIMP GetAacValue(LONG* pValue) override { return ReturnValue(pValue, 21); }
    STDMETHODIMP GetAacProfile(LONG* pProfile) override { return ReturnValue(pProfile, 5); }
    STDMETHODIMP GetIsParametricStereo(BOOL* pOn) override { return ReturnValue(pOn, TRUE); }
    STDMETHODIMP GetWvlpMode(LONG* pMode) override { return ReturnValue(pMode, 1); }
    STDMETHODIMP GetWvlpFlag(BOOL* pFlag) override { return ReturnValue(pFlag, TRUE); }

    UNUSED_METHOD(Reserved1)
    UNUSED_METHOD(Reserved2)
    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved5)
    UNUSED_METHOD(Reserved6)
    UNUSED_METHOD(Reserved7)
    UNUSED_METHOD(Reserved8)
    UNUSED_METHOD(Reserved9)

private:
    // A getter that a test can refuse.
    template <class Target>
    HRESULT Answer(const char* method, Target* pTarget, LONG value)
    {
        return FAILED(Record(method)) ? E_FAIL : ReturnValue(pTarget, static_cast<Target>(value));
    }
};
