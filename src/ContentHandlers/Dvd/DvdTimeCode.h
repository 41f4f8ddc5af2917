// Between positions and the navigator's time codes. Both ways go by whole seconds; frames are ignored.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Platform/Filters/Samples.h"

#include <optional>

constexpr LONGLONG TimeCodeToPosition(DVD_HMSF_TIMECODE time)
{
    return ((time.bHours * 60 + time.bMinutes) * 60 + time.bSeconds) * kUnitsPerSecond;
}

// Empty for a position that no time code can express.
constexpr std::optional<DVD_HMSF_TIMECODE> PositionToTimeCode(LONGLONG llPosition)
{
    const LONGLONG llSeconds = llPosition / kUnitsPerSecond;
    if (llSeconds < 0 || llSeconds / 3600 > MAXBYTE)
        return std::nullopt;
    return DVD_HMSF_TIMECODE{.bHours = static_cast<BYTE>(llSeconds / 3600),
                             .bMinutes = static_cast<BYTE>(llSeconds / 60 % 60),
                             .bSeconds = static_cast<BYTE>(llSeconds % 60),
                             .bFrames = 0};
}
