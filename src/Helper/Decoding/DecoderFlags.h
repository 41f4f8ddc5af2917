// The two flag words that say how a pin is decoded. The direct path adds decoders by class identifier; the other path
// leaves the choice to the source-graph builder.
#pragma once

namespace DirectShowHelper
{
enum ZoltAudioDecoderFlags : long
{
    EZAD_NoSoundProcessor = 0x1,
    EZAD_AllowQuickTimeDecoder = 0x2, // Direct path only.
    EZAD_ForceAbortOnMissingDecoderFallback = 0x4,
    EZAD_NoSourceGraphBuilder = 0x8, // Selects the direct path.
    EZAD_ZoltDecoderOnly = 0x10,
};

enum ZoltVideoDecoderFlags : long
{
    EZVD_UseDXVA = 0x1,
    EZVD_VideoPadding = 0x2,
    EZVD_AllowQuickTimeDecoder = 0x4,     // Direct path only.
    EZVD_AllowAviDecompressor = 0x8,      // Direct path only.
    EZVD_AllowColorspaceConverter = 0x10, // Direct path only.
    EZVD_NoSourceGraphBuilder = 0x20,     // Selects the direct path.
    EZVD_ZoltDecoderOnly = 0x40,
    EZVD_HevcMode = 0x80,
};
} // namespace DirectShowHelper
