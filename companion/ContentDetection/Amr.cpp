#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

constexpr uint32_t kSamplesPerFrame = 160; // 20 ms at 8 kHz; a wide-band frame holds 320 at 16 kHz.

// Each frame is a byte that gives its mode, and the mode's speech bits; 0 for the modes that are not defined.
constexpr uint8_t kNarrowBandSizes[16] = {12, 13, 15, 17, 19, 20, 26, 31, 5, 0, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kWideBandSizes[16] = {17, 23, 32, 36, 40, 46, 50, 58, 60, 5, 0, 0, 0, 0, 0, 0};
constexpr uint8_t kNoData = 15;

template <const uint8_t (&Sizes)[16], uint32_t Samples>
FrameSize AmrFrameSize(ByteReader frame)
{
    const uint8_t mode = frame.U8() >> 3 & 0xF;
    if (!frame.Ok() || (Sizes[mode] == 0 && mode != kNoData))
        return {};
    return {1u + Sizes[mode], Samples};
}

} // namespace

std::optional<ContentDescription> DetectAmr(Region file)
{
    using namespace std::string_view_literals;
    const bool wideBand = file.StartsWith("#!AMR-WB\n"sv);
    if (!wideBand && !file.StartsWith("#!AMR\n"sv))
        return std::nullopt; // Of several channels, which is not read here.

    const Region frames = file.From(wideBand ? 9 : 6);
    const uint32_t rate = wideBand ? 16000 : 8000;
    const StreamDescription stream{StreamType::Audio, wideBand ? L"AMR_WB" : L"AMR", rate, 1};
    const double seconds =
        SecondsOfFrames(frames, rate,
                        wideBand ? AmrFrameSize<kWideBandSizes, 2 * kSamplesPerFrame> : AmrFrameSize<kNarrowBandSizes, kSamplesPerFrame>);
    return ContentDescription{wideBand ? L"AWB" : L"AMR", {stream}, seconds};
}

} // namespace ContentDetection
