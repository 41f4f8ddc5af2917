// The ramp volume, a factor on top of the volume setting, and the factors of a ramp that are still to come.
#pragma once

#include <cstdint>
#include <deque>
#include <mutex>

class CVolumeRamp
{
public:
    double GetVolume() const;
    // A ramp in progress goes on, and its next step replaces the factor.
    void SetVolume(double dblVolume);
    // Whether the factor has changed since the last call; true at first.
    bool TakeChange();

    // From the factor in force, in place of a ramp in progress.
    void StartVolumeRamp(double dblTarget, std::int64_t llDuration);
    bool IsRamping() const;
    // Makes the ramp's next value the factor; false when there is none.
    bool Step();

private:
    mutable std::recursive_mutex m_lock;
    double m_dblRampVolume = 1.0;
    bool m_bRampVolumeChanged = true;
    std::deque<double> m_listRampVolumes;
};
