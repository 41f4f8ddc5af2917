// Tells an audio filter how the sound leaves the computer: the speaker layout, how more channels are folded down to it
// and how fewer are spread over it, and on the audio decoder whether it goes to S/PDIF.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Settings/SettingChoices.h"

// A mode that does not suit the speakers gives the filter's default.
HRESULT ConfigAudioFilter(IBaseFilter* pFilter, ESpeakerConfiguration eSpeakers, EDownmixMode eDownmix,
                          EUpmixMode eUpmix);
