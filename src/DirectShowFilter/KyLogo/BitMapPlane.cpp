/*
 * Points a plane at foreign memory or gives it a buffer of its own, and resamples it. Attach only
 * records where the samples lie, while Allocate and Resize end in Own, which replaces buffer and
 * view together. A refused call reports nothing, so a caller can tell only from the plane itself.
 */
#include "DirectShowFilter/KyLogo/BitMapPlane.h"

#include <algorithm>

namespace
{

constexpr int kLargestPixelStep = 4;
constexpr int kLargestStride = kLargestPlaneSide * kLargestPixelStep;

bool IsValidSize(int width, int height)
{
    return width >= 1 && width <= kLargestPlaneSide && height >= 1 && height <= kLargestPlaneSide;
}

bool IsWithin(int value, int limit)
{
    return value >= -limit && value <= limit;
}

// Positions and weights are 8.8 fixed-point numbers.
std::vector<BYTE> Resample(const PlaneView& source, int width, int height)
{
    // Dividing by the target width keeps every position below the last source sample: 5 samples
    // reduced to 2 columns give a step of 512, which reads at 0 and 2.0. The clamping to the last
    // sample therefore matters only for a side of 1.
    const int xStep = (source.width - 1) * 256 / width;
    const int yStep = (source.height - 1) * 256 / height;
    const auto sampleRow = [&](int position, int y) {
        const int x = position >> 8;
        const int weight = position & 255;
        return source.At(std::min(x + 1, source.width - 1), y) * weight + source.At(x, y) * (256 - weight);
    };

    std::vector<BYTE> samples;
    samples.reserve(static_cast<size_t>(width) * height);
    for (int row = 0; row < height; ++row)
    {
        const int y = row * yStep >> 8;
        const int weight = row * yStep & 255;
        for (int column = 0; column < width; ++column)
        {
            const int top = sampleRow(column * xStep, y);
            const int bottom = sampleRow(column * xStep, std::min(y + 1, source.height - 1));
            // Each of the two weightings multiplies by 256, hence the shift by 16. Halfway between
            // 100 and 200, top is 25600 and bottom 51200, and the result is 150.
            samples.push_back(static_cast<BYTE>((bottom * weight + top * (256 - weight)) >> 16));
        }
    }
    return samples;
}

} // namespace

void CBitMapPlane::Attach(BYTE* pData, int width, int height, int stride, int pixelStep, int offset, PlaneId id)
{
    if (!pData || !IsValidSize(width, height) || stride == 0 || !IsWithin(stride, kLargestStride) || pixelStep == 0 ||
        !IsWithin(pixelStep, kLargestPixelStep) || !IsWithin(offset, kLargestPixelStep - 1))
        return;

    m_ownSamples = std::vector<BYTE>();
    // The offset is added here once, and GetData takes it off again.
    m_view = {pData + offset, width, height, stride, pixelStep};
    m_offset = offset;
    m_id = id;
}

void CBitMapPlane::Allocate(int width, int height, PlaneId id)
{
    if (!IsValidSize(width, height))
        return;

    Own(std::vector<BYTE>(static_cast<size_t>(width) * height), width, height);
    m_id = id;
}

void CBitMapPlane::Resize(int width, int height)
{
    if (!IsValidSize(width, height) || !m_view.pFirst || (width == m_view.width && height == m_view.height))
        return;

    // One halving pass makes a strong reduction skip fewer samples.
    if (width < m_view.width / 2 || height < m_view.height / 2)
        Resize(m_view.width / 2, m_view.height / 2);
    // Going from 1000 to 100 passes through 500. A side of 1 has a half of 0, which the inner call
    // refuses, so the reduction then takes one step. Resample may read from m_ownSamples, so its
    // result must be complete before Own replaces that buffer.
    Own(Resample(m_view, width, height), width, height);
}

void CBitMapPlane::Own(std::vector<BYTE> samples, int width, int height)
{
    m_ownSamples = std::move(samples);
    // The address must be taken after the move, when the buffer belongs to the member.
    m_view = {m_ownSamples.data(), width, height, width, 1};
    m_offset = 0;
}
