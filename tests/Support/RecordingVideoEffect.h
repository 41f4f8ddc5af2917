// Stands for the controls of the four GPU video effects.
#pragma once

#include "Outside/GpuVideoEffects.h"
#include "Support/RecordingFilter.h"

namespace Support
{
// Takes the settings of several effects in one object: the setters hand their name and arguments
// to the base filter's Record, so the name tells which control was used. Only the gamma range and
// the enabled state can be read back, the range from public fields that a test may change first.
class CRecordingVideoEffect : public WithInterfaces<CRecordingFilter, ISmartColor, IGpuVideoEffect, ISmartSharpen,
                                                    ISmartSharpenResolutionLimit, ISmartSubtitle, ISplitScreen>
{
public:
    // These three are what GetGammaRange reports. The default lies off the middle of the range,
    // 1.75, so the two cannot be confused.
    float gammaMinimum = 0.5f;
    float gammaDefault = 1.2f;
    float gammaMaximum = 3.0f;

    STDMETHODIMP EnableAutoColor(BOOL enable) override { return Record("EnableAutoColor", enable); }
    STDMETHODIMP SetGammaValue(float gamma) override { return Record("SetGammaValue", gamma); }
    STDMETHODIMP EnableEnhancedResize(BOOL enable, int sharpness) override
    {
        return Record("EnableEnhancedResize", enable, sharpness);
    }
    STDMETHODIMP EnableNonLinearStretch(BOOL enable) override { return Record("EnableNonLinearStretch", enable); }
    STDMETHODIMP EnableEffect(BOOL enable) override { return Record("EnableEffect", enable); }
    STDMETHODIMP SetSharpenStrength(UINT strength) override { return Record("SetSharpenStrength", strength); }
    STDMETHODIMP SetEnable(BOOL enable) override { return Record("SetEnable", enable); }
    STDMETHODIMP EnableSplitScreen(BOOL enable) override { return Record("EnableSplitScreen", enable); }
    STDMETHODIMP SetResolutionLimit(DWORD limit) override
    {
        // Two 16-bit limits are packed into the DWORD and recorded apart, low word first:
        // 0x04380780 is recorded as 1920 and 1080.
        return Record("SetResolutionLimit", LOWORD(limit), HIWORD(limit));
    }
    // Answers with a BOOL in place of an HRESULT, and with TRUE whatever EnableEffect was last
    // given.
    STDMETHODIMP_(BOOL) IsEffectEnabled() override { return TRUE; }

    // The order is minimum, maximum, default, unlike that of the fields. All three pointers are
    // written to, so none may be null.
    STDMETHODIMP GetGammaRange(float* pMinimum, float* pMaximum, float* pDefault) override
    {
        *pMinimum = gammaMinimum;
        *pMaximum = gammaMaximum;
        *pDefault = gammaDefault;
        return S_OK;
    }

    // Overrides that the interfaces demand before the class can be instantiated.
    UNUSED_METHOD(AddSubtitles, IStream*, BSTR)
    UNUSED_METHOD(GetTrackName, long, WCHAR*, long, long)
    UNUSED_METHOD(ClearSubtitles)
    UNUSED_METHOD(SetCurrentTrack, long)
    UNUSED_METHOD(GetCurrentTrack, long*)
    UNUSED_METHOD(GetTrackCount, long*)
    UNUSED_METHOD(GetEnable, BOOL*)
    UNUSED_METHOD(SetDisplayFlags, long)
    UNUSED_METHOD(GetDisplayFlags, long*)
    UNUSED_METHOD(SetDisplayRecord, const BYTE*)
    UNUSED_METHOD(GetDisplayRecord, BYTE*)
    UNUSED_METHOD(SetDisplayValue1, long)
    UNUSED_METHOD(GetDisplayValue1, long*)
    UNUSED_METHOD(SetDisplayValue2, long)
    UNUSED_METHOD(GetDisplayValue2, long*)
    UNUSED_METHOD(SetDisplayValue3, long)
    UNUSED_METHOD(GetDisplayValue3, long*)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved5)
    UNUSED_METHOD(Reserved6)
    UNUSED_METHOD(Reserved16)
    UNUSED_METHOD(Reserved17)
};
} // namespace Support
