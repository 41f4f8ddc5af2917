// Stands for the closed-caption decoder. It has no pins until a test adds some.
#pragma once

#include "Outside/ClosedCaptionDecoder.h"
#include "Support/RecordingFilter.h"

namespace Support
{
// Holds a caption decoder's state in public fields, which a test fills beforehand or reads
// afterwards. The display setters store their value and the getters return it. Choosing or
// resetting services is merely noted and changes no field.
class CRecordingCaptionDecoder
    : public WithInterfaces<CRecordingFilter, IKyClosedCaptionService, IKyClosedCaptionDisplay>
{
public:
    std::vector<long> serviceIds;
    // SetCurrentService does not touch this; a test that wants the choice to show must set it
    // here.
    long currentServiceId = 0;
    std::wstring faceName;
    long fontSize = KyCaptionFontSize_Medium;
    long opacity = 0;
    long color = 0;
    VARIANT_BOOL displayState = VARIANT_TRUE;
    CComPtr<IKyClosedCaptionServiceCallback> pCallback;

    STDMETHODIMP GetServiceCount(long* pCount) override { return ReturnValue(pCount, serviceIds.size()); }
    // The index counts from 0 and must lie below the service count, as at() throws otherwise. The
    // name follows the index, not the id: id 7 in first place is "Service 0".
    STDMETHODIMP GetService(long index, long* pId, BSTR* pName) override
    {
        *pName = SysAllocString((L"Service " + std::to_wstring(index)).c_str());
        return ReturnValue(pId, serviceIds.at(index));
    }
    STDMETHODIMP GetCurrentService(long* pId, BSTR*) override { return ReturnValue(pId, currentServiceId); }
    STDMETHODIMP SetCurrentService(long id) override { return Record("SetCurrentService", id); }
    STDMETHODIMP ResetAllServices() override { return Record("ResetAllServices"); }
    STDMETHODIMP AddCallback(IKyClosedCaptionServiceCallback* pNew) override
    {
        // Takes the address of the smart pointer itself, as CComPtr has its own operator &. A new
        // callback replaces the previous one.
        return ReturnValue(std::addressof(pCallback), pNew);
    }

    // Here ReturnValue works the other way round, with the field as its target.
    STDMETHODIMP SetDisplayState(VARIANT_BOOL state) override { return ReturnValue(&displayState, state); }
    STDMETHODIMP GetDisplayState(VARIANT_BOOL* pState) override { return ReturnValue(pState, displayState); }
    STDMETHODIMP SetOpacity(long value) override { return ReturnValue(&opacity, value); }
    STDMETHODIMP GetOpacity(long* pValue) override { return ReturnValue(pValue, opacity); }
    STDMETHODIMP SetColor(long value) override { return ReturnValue(&color, value); }
    STDMETHODIMP GetColor(long* pValue) override { return ReturnValue(pValue, color); }
    STDMETHODIMP SetFont(BSTR name, long size) override
    {
        faceName = BstrView(name);
        return ReturnValue(&fontSize, size);
    }
    STDMETHODIMP GetFont(BSTR* pName, long* pSize) override
    {
        *pName = SysAllocString(faceName.c_str());
        return ReturnValue(pSize, fontSize);
    }

    UNUSED_METHOD(Reserved7)
    UNUSED_METHOD(Reserved8)
    UNUSED_METHOD(Reserved9)
    UNUSED_METHOD(Reserved10)
};
} // namespace Support
