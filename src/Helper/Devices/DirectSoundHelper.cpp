/*
 * Opens a DirectSound device just long enough to read its packed speaker setting.
 */
#include "Helper/Devices/DirectSoundHelper.h"

#include "Helper/Devices/DeviceLists.h"

#include <mmreg.h>
#include <mmsystem.h>

#include <dsound.h>

CDirectSoundHelper::SpeakerConfig CDirectSoundHelper::GetSpeakerConfig(GUID device) const
{
    DirectShowHelper::FillDeviceListsOnce();
    CComPtr<IDirectSound8> pDirectSound;
    if (FAILED(DirectSoundCreate8(device == GUID_NULL ? nullptr : &device, &pDirectSound, nullptr)))
        return {};

    DWORD dwSpeakers = 0;
    pDirectSound->SetCooperativeLevel(GetDesktopWindow(), DSSCL_NORMAL);
    pDirectSound->GetSpeakerConfig(&dwSpeakers);
    // Splits the packed value: 0x00140004 gives configuration 4 (stereo) and geometry 20 degrees.
    // If the read failed, dwSpeakers is still 0 and so are both halves.
    return {DSSPEAKER_CONFIG(dwSpeakers), DSSPEAKER_GEOMETRY(dwSpeakers)};
}
