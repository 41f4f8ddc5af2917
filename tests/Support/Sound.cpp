/*
 * Reads the recorded sound back from a raw file and measures how strongly a given tone is present
 * in it.
 */
#include "Support/Sound.h"

#include "Support/Media.h"

#include <complex>
#include <cstring>
#include <numbers>

namespace Support
{
std::vector<float> RecordedSound()
{
    constexpr size_t kFrameSize = 2 * sizeof(float);
    constexpr size_t kShortestSilence = 8;
    const std::vector<std::byte> bytes = ReadFileBytes(TempDir() / L"sound.raw");
    std::vector<float> left;
    size_t zeros = 0;
    for (size_t offset = 0; offset + kFrameSize <= bytes.size(); offset += kFrameSize)
    {
        float sample = 0;
        std::memcpy(&sample, &bytes[offset], sizeof(sample));
        if (sample == 0)
        {
            ++zeros;
            continue;
        }
        // Up to 7 zeros in a row count as part of the wave and are put back; 8 or more are
        // dropped, as are zeros at the end.
        left.insert(left.end(), zeros < kShortestSilence ? zeros : 0, 0.0f);
        left.push_back(sample);
        zeros = 0;
    }
    return left;
}

double ToneLevel(std::span<const float> sound, double frequency, int sampleRate)
{
    // At 48000 Hz this is 4800 samples. A shorter remainder is ignored, so a shorter sound gives
    // 0.
    const size_t window = sampleRate / 10;
    double loudest = 0;
    for (; sound.size() >= window; sound = sound.subspan(window))
    {
        std::complex<double> sum;
        for (size_t i = 0; i < window; ++i)
            sum += std::polar(1.0, 2 * std::numbers::pi * frequency * i / sampleRate) * static_cast<double>(sound[i]);
        // A sine of amplitude 0.5 sums to about 1200 over 4800 samples, and 2 * 1200 / 4800 gives
        // 0.5 again.
        loudest = std::max(loudest, 2 * std::abs(sum) / window);
    }
    return loudest;
}
} // namespace Support
