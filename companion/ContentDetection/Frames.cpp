#include "ContentDetection/Formats.h"

namespace ContentDetection
{

double SecondsOfFrames(Region audio, uint32_t samplingRate, FrameSizeOf frameSizeOf)
{
    // Enough for some hundred frames, and little to read.
    constexpr size_t kFirstBytes = 65536;
    constexpr size_t kLongestHeader = 16;

    Fields head = audio.Head(kFirstBytes);
    uint64_t bytes = 0;
    uint64_t samples = 0;
    while (head.Remaining() >= kLongestHeader || (head.Remaining() > 0 && bytes + head.Remaining() == audio.Size()))
    {
        const FrameSize frame = frameSizeOf(ByteReader(head.Rest()));
        if (frame.length == 0)
            break;
        head.Skip(frame.length);
        bytes += frame.length;
        samples += frame.samples;
    }
    if (bytes == 0 || samples == 0)
        return 0;
    // A last frame cut short still counts whole.
    const double seconds = Seconds(static_cast<double>(samples), samplingRate);
    return bytes >= audio.Size() ? seconds : seconds * static_cast<double>(audio.Size()) / static_cast<double>(bytes);
}

} // namespace ContentDetection
