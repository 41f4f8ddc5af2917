// An ordered list of pins, each held by a reference.
#pragma once

#include "Platform/Com/DirectShow.h"

#include <vector>

using PinList = std::vector<CComPtr<IPin>>;

namespace DirectShowHelper
{
using ::PinList;

// Resets the enumerator and appends all its pins.
HRESULT EnumPinsToPinList(IEnumPins* pEnumPins, PinList& pins);

// Appends each pin to the list of the first audio or video type that it offers. A line-21 pin counts as video, after
// the pictures; other pins are left out.
HRESULT GetVideoAndAudioPins(const PinList& pins, PinList& videoPins, PinList& audioPins);
} // namespace DirectShowHelper
