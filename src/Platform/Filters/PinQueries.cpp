/*
 * Walks the enumerators of other filters and pins into vectors that hold their own copies or
 * references, so a result stays usable once the enumerator is gone. Any answer but S_OK ends a
 * walk and keeps what was read before it.
 */
#include "Platform/Filters/PinQueries.h"

std::vector<CMediaType> OfferedTypes(IPin* pPin)
{
    std::vector<CMediaType> types;
    CComPtr<IEnumMediaTypes> pTypes;
    if (!pPin || FAILED(pPin->EnumMediaTypes(&pTypes)))
        return types;

    // The temporary MediaTypePtr frees the enumerator's structure and format block after the deep
    // copy, even if that copy throws.
    for (AM_MEDIA_TYPE* pType = nullptr; pTypes->Next(1, &pType, nullptr) == S_OK;)
        types.emplace_back(*MediaTypePtr(pType));
    return types;
}

std::vector<CComPtr<IPin>> RemainingPins(IEnumPins* pPins)
{
    std::vector<CComPtr<IPin>> pins;
    for (CComPtr<IPin> pPin; pPins->Next(1, &pPin, nullptr) == S_OK;)
        pins.push_back(pPin);
    return pins;
}

std::vector<CComPtr<IPin>> PinsOf(IBaseFilter* pFilter, PIN_DIRECTION direction)
{
    CComPtr<IEnumPins> pPins;
    if (!pFilter || FAILED(pFilter->EnumPins(&pPins)))
        return {};

    auto pins = RemainingPins(pPins);
    std::erase_if(pins, [direction](const CComPtr<IPin>& pPin) {
        PIN_DIRECTION actual;
        return FAILED(pPin->QueryDirection(&actual)) || actual != direction;
    });
    return pins;
}

CComPtr<IPin> PeerOf(IPin* pPin)
{
    CComPtr<IPin> pPeer;
    if (pPin)
        pPin->ConnectedTo(&pPeer);
    return pPeer;
}
