// Stands for the colour controls, deinterlacing and quality figures of a video renderer, which Wine's lack. It is an
// Enhanced Video Renderer until IMFGetService is hidden, and a VMR-9 with two streams then. Every colour control has
// the minimum 0, the default 1 and the maximum 10.
#pragma once

#include "Support/RecordingFilter.h"

namespace Support
{
// Plays both kinds of video mixer in one object. A caller reaches the Enhanced Video Renderer's
// side through GetService and the VMR-9's side by plain QueryInterface. Colour and deinterlacing
// settings go to the base filter's Record, the chosen processor mode is kept in a field, and
// ranges, stream count and quality figures are constants. A test fills processorModes before the
// caller asks for the list.
class CRecordingVideoMixer
    : public WithInterfaces<CRecordingFilter, IMFGetService, IMFVideoProcessor, IVMRMixerControl9, IVMRFilterConfig9,
                            IVMRDeinterlaceControl9, IQualProp>
{
public:
    std::vector<GUID> processorModes;
    GUID processorMode{};

    STDMETHODIMP GetService(REFGUID service, REFIID iid, void** ppObject) override
    {
        // The mixer service is this same object, so the caller gets another interface of it, with
        // a reference to release. For other services ppObject is left as it was.
        return service == MR_VIDEO_MIXER_SERVICE ? QueryInterface(iid, ppObject) : MF_E_UNSUPPORTED_SERVICE;
    }

    STDMETHODIMP GetAvailableVideoProcessorModes(UINT* pCount, GUID** ppModes) override
    {
        *ppModes = static_cast<GUID*>(CoTaskMemAlloc(processorModes.size() * sizeof(GUID)));
        // The caller owns this array and frees it with CoTaskMemFree, which is why it comes from
        // CoTaskMemAlloc.
        std::ranges::copy(processorModes, *ppModes);
        return ReturnValue(pCount, processorModes.size());
    }

    // Kept in the field and not recorded: a test compares processorMode with the mode that it
    // expects.
    STDMETHODIMP SetVideoProcessorMode(GUID* pMode) override { return ReturnValue(&processorMode, *pMode); }

    STDMETHODIMP GetProcAmpRange(DWORD, DXVA2_ValueRange* pRange) override
    {
        *pRange = {};
        // Value is the integer part of a fixed-point number. The fractions, the minimum and the
        // step stay 0 from the initialisation above.
        pRange->DefaultValue.Value = 1;
        pRange->MaxValue.Value = 10;
        return S_OK;
    }

    STDMETHODIMP SetProcAmpValues(DWORD flags, DXVA2_ProcAmpValues* pValues) override
    {
        // DXVA2_Fixed32 has 16 fraction bits, so dividing the whole number by 0x10000 gives the
        // real value: 0x18000 is recorded as 1.5. All four values are recorded, whichever of them
        // the flags select.
        constexpr double kOne = 0x10000;
        return Record("SetProcAmpValues", flags, pValues->Brightness.ll / kOne, pValues->Contrast.ll / kOne,
                      pValues->Hue.ll / kOne, pValues->Saturation.ll / kOne);
    }

    STDMETHODIMP GetProcAmpControlRange(DWORD, VMR9ProcAmpControlRange* pRange) override
    {
        // The size and property that the caller filled in are read before the structure is
        // overwritten, and so survive. After them come minimum, maximum, default and step.
        return ReturnValue(pRange, VMR9ProcAmpControlRange{pRange->dwSize, pRange->dwProperty, 0, 10, 1, 0});
    }

    STDMETHODIMP SetProcAmpControl(DWORD stream, VMR9ProcAmpControl* pControl) override
    {
        // Hue is the one value recorded; dwFlags shows which fields the caller marked as set.
        return Record("SetProcAmpControl", stream, pControl->dwFlags, pControl->Hue);
    }

    // With two streams, a caller that sets colours per stream has to show up in the records for
    // stream 0 and stream 1.
    STDMETHODIMP GetNumberOfStreams(DWORD* pCount) override { return ReturnValue(pCount, 2); }
    STDMETHODIMP SetDeinterlacePrefs(DWORD preference) override { return Record("SetDeinterlacePrefs", preference); }
    // IQualProp counts in hundredths of a frame per second, so this is 29.97.
    STDMETHODIMP get_AvgFrameRate(int* pRate) override { return ReturnValue(pRate, 2997); }
    STDMETHODIMP get_FramesDroppedInRenderer(int* pFrames) override { return ReturnValue(pFrames, 3); }

    UNUSED_METHOD(GetVideoProcessorCaps, GUID*, DXVA2_VideoProcessorCaps*)
    UNUSED_METHOD(GetVideoProcessorMode, GUID*)
    UNUSED_METHOD(GetProcAmpValues, DWORD, DXVA2_ProcAmpValues*)
    UNUSED_METHOD(GetFilteringRange, DWORD, DXVA2_ValueRange*)
    UNUSED_METHOD(GetFilteringValue, DWORD, DXVA2_Fixed32*)
    UNUSED_METHOD(SetFilteringValue, DWORD, DXVA2_Fixed32*)
    UNUSED_METHOD(GetBackgroundColor, COLORREF*)
    UNUSED_METHOD(SetBackgroundColor, COLORREF)
    UNUSED_METHOD(SetAlpha, DWORD, FLOAT)
    UNUSED_METHOD(GetAlpha, DWORD, FLOAT*)
    UNUSED_METHOD(SetZOrder, DWORD, DWORD)
    UNUSED_METHOD(GetZOrder, DWORD, DWORD*)
    UNUSED_METHOD(SetOutputRect, DWORD, const VMR9NormalizedRect*)
    UNUSED_METHOD(GetOutputRect, DWORD, VMR9NormalizedRect*)
    UNUSED_METHOD(SetBackgroundClr, COLORREF)
    UNUSED_METHOD(GetBackgroundClr, COLORREF*)
    UNUSED_METHOD(SetMixingPrefs, DWORD)
    UNUSED_METHOD(GetMixingPrefs, DWORD*)
    UNUSED_METHOD(GetProcAmpControl, DWORD, VMR9ProcAmpControl*)
    UNUSED_METHOD(SetImageCompositor, IVMRImageCompositor9*)
    UNUSED_METHOD(SetNumberOfStreams, DWORD)
    UNUSED_METHOD(SetRenderingPrefs, DWORD)
    UNUSED_METHOD(GetRenderingPrefs, DWORD*)
    UNUSED_METHOD(SetRenderingMode, DWORD)
    UNUSED_METHOD(GetRenderingMode, DWORD*)
    UNUSED_METHOD(GetNumberOfDeinterlaceModes, VMR9VideoDesc*, DWORD*, GUID*)
    UNUSED_METHOD(GetDeinterlaceModeCaps, GUID*, VMR9VideoDesc*, VMR9DeinterlaceCaps*)
    UNUSED_METHOD(GetDeinterlaceMode, DWORD, GUID*)
    UNUSED_METHOD(SetDeinterlaceMode, DWORD, GUID*)
    UNUSED_METHOD(GetDeinterlacePrefs, DWORD*)
    UNUSED_METHOD(GetActualDeinterlaceMode, DWORD, GUID*)
    UNUSED_METHOD(get_FramesDrawn, int*)
    UNUSED_METHOD(get_Jitter, int*)
    UNUSED_METHOD(get_AvgSyncOffset, int*)
    UNUSED_METHOD(get_DevSyncOffset, int*)
};
} // namespace Support
