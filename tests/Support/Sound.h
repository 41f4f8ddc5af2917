// What the test process has played. The sound device records it at 48 kHz, anew each time that it is opened.
#pragma once

#include <span>
#include <vector>

namespace Support
{
inline constexpr int kRecordingRate = 48000;

// The left channel so far, in -1 to 1, without its stretches of digital silence: the device takes samples faster than
// real time, and Wine fills the gaps with zeros.
std::vector<float> RecordedSound();

// The amplitude of a tone in the loudest tenth of a second: about 0.5 for the media files' tone at full volume.
double ToneLevel(std::span<const float> sound, double frequency, int sampleRate = kRecordingRate);
} // namespace Support
