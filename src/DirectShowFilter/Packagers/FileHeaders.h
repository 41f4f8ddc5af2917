// The headers that the packagers write: RIFF WAVE, AIFF and ADTS.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// The fields that every wave format block begins with.
struct WaveFields
{
    uint16_t channels;
    uint32_t samplesPerSecond;
    uint32_t bytesPerSecond;
    uint16_t blockAlign;
    uint16_t bitsPerSample;
};

inline constexpr size_t kShortestWaveFormat = 16;

// The block has at least kShortestWaveFormat bytes.
WaveFields ReadWaveFields(std::span<const uint8_t> formatBlock);

// The zero bytes that follow the format block: they keep the chunk's size even and, if asked, let the sound data start
// on a block boundary.
uint32_t WavPadding(std::span<const uint8_t> formatBlock, bool alignData);

// The data size to announce for a duration in units of 100 ns.
uint32_t WavDataSize(const WaveFields& format, int64_t duration);

std::vector<uint8_t> MakeWavHeader(std::span<const uint8_t> formatBlock, uint32_t padding, uint32_t dataSize);

bool CanDescribeAsAiff(const WaveFields& format);

// The data size to announce for a duration in milliseconds, in whole frames. Here and below CanDescribeAsAiff holds.
uint64_t AiffDataSize(const WaveFields& format, int64_t milliseconds);

// An announced size is capped in the FORM chunk.
std::vector<uint8_t> MakeAiffHeader(const WaveFields& format, uint64_t dataSize, bool isAnnounced);

// A number in the 80-bit extended format of IEEE 754, big-endian.
std::array<uint8_t, 10> ToExtendedFloat(uint32_t value);

inline constexpr size_t kAdtsHeaderSize = 7;
inline constexpr size_t kLongestAdtsFrame = 8191; // With its header.

// For one frame of AAC LC, without a checksum.
std::array<uint8_t, kAdtsHeaderSize> MakeAdtsHeader(uint32_t samplesPerSecond, unsigned channels, size_t payloadSize);
