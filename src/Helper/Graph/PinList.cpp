#include "Helper/Graph/PinList.h"

#include "Helper/Graph/Enumerators.h"
#include "Helper/HelperCommon.h"
#include "Platform/Filters/PinQueries.h"

namespace DirectShowHelper
{
HRESULT EnumPinsToPinList(IEnumPins* pEnumPins, PinList& pins)
try
{
    if (!pEnumPins)
        return E_POINTER;

    const HRESULT hr = QV_LOG_IF_FAILED(pEnumPins->Reset());
    RETURN_IF_FAILED(hr);

    for (const auto& pPin : RemainingPins(pEnumPins))
        pins.push_back(pPin);
    return hr;
}
QV_CATCH_RETURN()

HRESULT GetVideoAndAudioPins(const PinList& pins, PinList& videoPins, PinList& audioPins)
try
{
    PinList line21Pins;
    const auto listFor = [&](REFGUID majorType) -> PinList* {
        if (majorType == MEDIATYPE_Audio)
            return &audioPins;
        if (majorType == MEDIATYPE_Video)
            return &videoPins;
        return majorType == MEDIATYPE_AUXLine21Data ? &line21Pins : nullptr;
    };

    for (const auto& pPin : pins)
    {
        PinList* pList = nullptr;
        CMediaTypeEnumerator types(pPin);
        for (GUID majorType, subType; !pList && SUCCEEDED(types.Next(&majorType, &subType));)
            pList = listFor(majorType);
        if (pList)
            pList->push_back(pPin);
    }

    // The first video pin is taken for the picture, so captions never stand there.
    if (!videoPins.empty())
        videoPins.insert(videoPins.end(), line21Pins.begin(), line21Pins.end());
    return S_OK;
}
QV_CATCH_RETURN()
} // namespace DirectShowHelper
