/*
 * Keeps a volume factor and a queue of its coming values: StartVolumeRamp fills the queue, Step
 * moves its front into the factor, and TakeChange reports and resets the change mark.
 */
#include "ContentHandlerBase/Engine/VolumeRamp.h"

#include "ContentHandlerBase/Engine/VolumeRules.h"

#include <utility>

double CVolumeRamp::GetVolume() const
{
    const std::scoped_lock lock(m_lock);
    return m_dblRampVolume;
}

void CVolumeRamp::SetVolume(double dblVolume)
{
    const std::scoped_lock lock(m_lock);
    // Setting the same value again leaves the mark as it is.
    if (std::exchange(m_dblRampVolume, dblVolume) != dblVolume)
        m_bRampVolumeChanged = true;
}

bool CVolumeRamp::TakeChange()
{
    const std::scoped_lock lock(m_lock);
    return std::exchange(m_bRampVolumeChanged, false);
}

void CVolumeRamp::StartVolumeRamp(double dblTarget, std::int64_t llDuration)
{
    const std::scoped_lock lock(m_lock);
    // The queue begins with the factor in force, so the first Step changes nothing.
    m_listRampVolumes = MakeVolumeRamp(m_dblRampVolume, dblTarget, llDuration);
}

bool CVolumeRamp::IsRamping() const
{
    const std::scoped_lock lock(m_lock);
    return !m_listRampVolumes.empty();
}

bool CVolumeRamp::Step()
{
    const std::scoped_lock lock(m_lock);
    if (m_listRampVolumes.empty())
        return false;
    // SetVolume takes m_lock again, which is why the mutex is recursive.
    SetVolume(m_listRampVolumes.front());
    m_listRampVolumes.pop_front();
    return true;
}
