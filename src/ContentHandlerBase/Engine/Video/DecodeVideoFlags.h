// The flag word with which a handler asks for a video stream to be decoded and rendered.
#pragma once

enum DecodeVideoFlags : long
{
    // One bit with two readers: the post-processing chain and the renderer attachments.
    DecodeVideo_CheckAdapterForYUY2 = 0x1,
    DecodeVideo_ExternalSubtitles = 0x1,

    DecodeVideo_AppendDirectVobSub = 0x2,
    DecodeVideo_AppendDeinterlacer = 0x4,
    DecodeVideo_DecodeLine21 = 0x8,
    DecodeVideo_DisableHardwareAcceleration = 0x10,
    DecodeVideo_AllowAviDecompressor = 0x20,
    DecodeVideo_AllowQuickTimeDecoder = 0x40,
    DecodeVideo_RequireMixingRenderer = 0x80,
    DecodeVideo_EnableOutputProtection = 0x100,
    DecodeVideo_SlideshowFramerate = 0x400,
    DecodeVideo_AllowColorspaceFallback = 0x800,
    DecodeVideo_NoAutomaticDecoding = 0x1000,
    DecodeVideo_HevcVideo = 0x2000,
    DecodeVideo_ForceYUY2Conversion = 0x4000,
};
