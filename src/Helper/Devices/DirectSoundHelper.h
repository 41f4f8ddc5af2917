// Reads the speaker configuration of a sound device.
#pragma once

#include "Platform/Com/Com.h"

class CDirectSoundHelper
{
public:
    struct SpeakerConfig
    {
        DWORD Configuration = 0; // A DSSPEAKER_ configuration such as DSSPEAKER_STEREO.
        DWORD Geometry = 0;      // The angle between stereo speakers.
    };

    CDirectSoundHelper() = default;
    CDirectSoundHelper(const CDirectSoundHelper&) = delete;
    CDirectSoundHelper& operator=(const CDirectSoundHelper&) = delete;
    virtual ~CDirectSoundHelper() = default;

    // GUID_NULL names the default device. Both values are 0 for a device that cannot be opened.
    SpeakerConfig GetSpeakerConfig(GUID device) const;
};
