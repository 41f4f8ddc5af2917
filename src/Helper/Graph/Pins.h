// What a pin carries and what it is attached to.
#pragma once

#include "Platform/Com/DirectShow.h"

namespace DirectShowHelper
{
bool IsAudioMediaType(REFGUID majorType, REFGUID subType);

// True when one of the types that the pin offers matches; two wildcards match even a pin that offers none.
bool PinHasMediaType(IPin* pPin, REFGUID majorType, REFGUID subType);

HRESULT IsAudioPin(IPin* pPin, VARIANT_BOOL* pbAudio);
HRESULT IsVideoPin(IPin* pPin, VARIANT_BOOL* pbVideo);
HRESULT IsMidiPin(IPin* pPin, VARIANT_BOOL* pbMidi);

bool IsPinConnected(IPin* pPin);
HRESULT GetConnectedPin(IPin* pPin, IPin** ppConnectedPin);
HRESULT GetPinFilter(IPin* pPin, IBaseFilter** ppFilter);
HRESULT GetConnectedFilter(IPin* pPin, IBaseFilter** ppFilter);
HRESULT GetPinName(IPin* pPin, BSTR* pbstrName);
} // namespace DirectShowHelper
