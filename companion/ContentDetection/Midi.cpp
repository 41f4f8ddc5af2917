#include "ContentDetection/Formats.h"

namespace ContentDetection
{

// A standard MIDI file, or one in a RIFF form whose data chunk holds it. Its playing time takes reading every event of
// every track, and is left unknown.
std::optional<ContentDescription> DetectMidi(Region file)
{
    if (file.StartsWith("RIFF") && file.From(8).StartsWith("RMID"))
        file = file.From(12).Find(ChunkLayout::Riff, "data");
    Fields header = file.Head(14);
    if (!header.Match("MThd") || header.U32BE() < 6 || !header.Ok())
        return std::nullopt;
    return ContentDescription{L"MIDI", {{StreamType::Audio, L"MIDI"}}};
}

} // namespace ContentDetection
