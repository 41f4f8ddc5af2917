// Stands for every outside filter ahead of the video renderer that takes picture settings. Hide the interfaces that the
// filter in question lacks.
#pragma once

#include "Outside/PictureControls.h"
#include "Outside/VideoDecoders.h"
#include "Support/RecordingFilter.h"

#include <cstring>
#include <map>

namespace Support
{
// Poses as a filter with many picture-control interfaces at once. The setters pass their name and
// arguments to the base filter's Record and return its result, so a test can check which controls
// were used, and in what order. The few getters answer from constants or from the public fields,
// which the test fills in before the code under test reads them.
class CRecordingVideoDecoder
    : public WithInterfaces<CRecordingFilter, IKyDeinterlace, ICodecAPI, IKyVideoDecoding, IAMOverlayFX,
                            IKyPostProcessing, IKyVideoModePreference, IKyPropertySet>
{
public:
    static constexpr long kDefaultCodecValue = 7;

    explicit CRecordingVideoDecoder(const CLSID& classId = CLSID_NULL) : WithInterfaces(classId) {}

    std::map<ULONG, std::string> properties; // The bytes of each KY_PROPERTY_VD_.
    HRESULT hrWithoutBuffer = S_OK;          // What a read that only asks for the size answers.

    STDMETHODIMP EnableDeinterlacing(BOOL enable) override { return Record("EnableDeinterlacing", enable); }
    STDMETHODIMP SetMethod(LONG method) override { return Record("SetMethod", method); }
    STDMETHODIMP SetParameters(LONG first, LONG second) override { return Record("SetParameters", first, second); }
    STDMETHODIMP SetDeinterlacingMode(DWORD bits, LONG threshold) override
    {
        return Record("SetDeinterlacingMode", bits, threshold);
    }
    STDMETHODIMP SetOverlayFX(DWORD effects) override { return Record("SetOverlayFX", effects); }
    STDMETHODIMP EnablePostProcessing(BOOL enable) override { return Record("EnablePostProcessing", enable); }
    STDMETHODIMP SetLevel(LONG level) override { return Record("SetLevel", level); }
    STDMETHODIMP SelectVideoModePreference(ULONG mode) override { return Record("SelectVideoModePreference", mode); }
    // Only lVal is recorded, without a look at vt, and the GUID is left out: codec settings show
    // up by value and order.
    STDMETHODIMP SetValue(const GUID*, VARIANT* pValue) override { return Record("SetValue", pValue->lVal); }
    STDMETHODIMP GetDefaultValue(const GUID*, VARIANT* pValue) override
    {
        // Detach clears the destination before it moves the value in, so the caller must pass an
        // initialised VARIANT. It receives a VT_I4.
        return CComVariant(kDefaultCodecValue).Detach(pValue);
    }
    STDMETHODIMP GetOverlayFX(DWORD* pEffects) override { return ReturnValue(pEffects, AMOVERFX_MIRRORLEFTRIGHT); }

    STDMETHODIMP Get(REFGUID, ULONG id, void*, ULONG, void* pData, ULONG size, ULONG* pReturned) override
    {
        // Indexing adds an empty entry for an id that the test has not set, so such a property
        // reads as zero bytes long.
        const std::string& bytes = properties[id];
        if (pData)
            std::memcpy(pData, bytes.data(), std::min<size_t>(size, bytes.size()));
        // The full length is reported even if less was copied: with 4 bytes stored and a size of
        // 2, the caller gets 2 bytes and the length 4. A null pData also gets the length, and
        // hrWithoutBuffer decides only the result that goes with it.
        const HRESULT hr = ReturnValue(pReturned, bytes.size());
        return pData ? hr : hrWithoutBuffer;
    }

    // The interfaces' other methods need an override each, or the class would be abstract and
    // could not be created.
    UNUSED_METHOD(UseDxVA, BOOL)
    UNUSED_METHOD(IsUsingDxVA, BOOL*)
    UNUSED_METHOD(QueryOverlayFXCaps, DWORD*)
    UNUSED_METHOD(IsSupported, const GUID*)
    UNUSED_METHOD(IsModifiable, const GUID*)
    UNUSED_METHOD(GetParameterRange, const GUID*, VARIANT*, VARIANT*, VARIANT*)
    UNUSED_METHOD(GetParameterValues, const GUID*, VARIANT**, ULONG*)
    UNUSED_METHOD(GetValue, const GUID*, VARIANT*)
    UNUSED_METHOD(RegisterForEvent, const GUID*, LONG_PTR)
    UNUSED_METHOD(UnregisterForEvent, const GUID*)
    UNUSED_METHOD(SetAllDefaults)
    UNUSED_METHOD(SetValueWithNotify, const GUID*, VARIANT*, GUID**, ULONG*)
    UNUSED_METHOD(SetAllDefaultsWithNotify, GUID**, ULONG*)
    UNUSED_METHOD(GetAllSettings, IStream*)
    UNUSED_METHOD(SetAllSettings, IStream*)
    UNUSED_METHOD(SetAllSettingsWithNotify, IStream*, GUID**, ULONG*)
    UNUSED_METHOD(Reserved3)
    UNUSED_METHOD(Reserved4)
    UNUSED_METHOD(Reserved5)
    UNUSED_METHOD(Reserved6)
};
} // namespace Support
