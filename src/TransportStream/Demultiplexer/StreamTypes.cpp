/*
 * Turns a PMT entry into a DirectShow media type in two separate steps. Classify picks a
 * MediaStreamType from the stream type byte, with the descriptors able to refine or replace it,
 * and MediaTypeOf builds the media type with a format block for that kind. The sizes and rates in
 * the blocks are fixed starting values, not read from the stream. No state is kept between calls.
 */
#include "TransportStream/Demultiplexer/StreamTypes.h"

namespace Demultiplexer
{
namespace
{
// ISO/IEC 13818-1 and ATSC A/53.
enum PmtStreamType : uint8_t
{
    Mpeg1Video = 0x01,
    Mpeg2Video = 0x02,
    Mpeg1Audio = 0x03,
    Mpeg2Audio = 0x04,
    H264Video = 0x1B,
    Ac3Audio = 0x81
};

struct TagRule
{
    DescriptorTag tag;
    MediaStreamType type;
};

// For streams declared as MPEG-1 or MPEG-2 video: a descriptor found here overrides the declared
// type.
constexpr TagRule kVideoRules[] = {
    {DescriptorTag::Mpeg4Video, MediaStreamType_Mpeg4Video},
    {DescriptorTag::AvcVideo, MediaStreamType_H264Video},
};

constexpr TagRule kAudioRules[] = {
    {DescriptorTag::Ac3Dvb, MediaStreamType_Ac3Audio},
    {DescriptorTag::Mpeg4Audio, MediaStreamType_AacAudio},
};

// For stream types that Classify does not name, such as 0x06, private data, where only the
// descriptors tell the content. The order is the priority: a stream with both AudioStream and
// Ac3Dvb is taken as MPEG-2 audio.
constexpr TagRule kPrivateStreamRules[] = {
    {DescriptorTag::AudioStream, MediaStreamType_Mpeg2Audio}, {DescriptorTag::Ac3Dvb, MediaStreamType_Ac3Audio},
    {DescriptorTag::Mpeg4Audio, MediaStreamType_AacAudio},    {DescriptorTag::VideoStream, MediaStreamType_Mpeg2Video},
    {DescriptorTag::Mpeg4Video, MediaStreamType_Mpeg4Video},  {DescriptorTag::Teletext, MediaStreamType_Teletext},
    {DescriptorTag::AvcVideo, MediaStreamType_H264Video},
};

MediaStreamType FirstThatHolds(std::span<const TagRule> rules, const CPmtStream& stream, MediaStreamType otherwise)
{
    // Walks the rules, not the descriptors, so the order of descriptors in the stream does not
    // matter.
    const auto rule = std::ranges::find_if(rules, [&](auto& row) { return stream.descriptors.Contains(row.tag); });
    return rule != rules.end() ? rule->type : otherwise;
}

CMediaType Mpeg1VideoType()
{
    MPEG1VIDEOINFO format{};
    format.hdr.bmiHeader = {sizeof(BITMAPINFOHEADER), 352, 288};
    CMediaType type(MEDIATYPE_Video, MEDIASUBTYPE_MPEG1Payload);
    type.SetFormatFrom(FORMAT_MPEGVideo, format);
    return type;
}

CMediaType VideoType(const GUID& subtype)
{
    MPEG2VIDEOINFO format{};
    // The display shape must be given apart from the size, because the pixels are not square: 720
    // by 576 alone would be 1.25 to 1, not 1.33.
    format.hdr.dwPictAspectRatioX = 4;
    format.hdr.dwPictAspectRatioY = 3;
    format.hdr.bmiHeader = {sizeof(BITMAPINFOHEADER), 720, 576};
    CMediaType type(MEDIATYPE_Video, subtype);
    type.SetFormatFrom(FORMAT_MPEG2Video, format);
    return type;
}

constexpr WAVEFORMATEX kStereo48kHz = {.nChannels = 2, .nSamplesPerSec = 48000};

CMediaType AudioType(const GUID& subtype)
{
    CMediaType type(MEDIATYPE_Audio, subtype);
    type.SetFormatFrom(FORMAT_WaveFormatEx, kStereo48kHz);
    return type;
}

CMediaType AacType()
{
    struct
    {
        WAVEFORMATEX wave = kStereo48kHz;
        // Must agree with the rate and channels of kStereo48kHz; change them together.
        BYTE configuration[2] = {0x11, 0x90}; // AAC LC, 48 kHz, two channels.
    } format;
    format.wave.wBitsPerSample = 16;
    // Counts only the bytes that follow the WAVEFORMATEX, here 2, which is how a decoder finds the
    // configuration.
    format.wave.cbSize = sizeof(format.configuration);
    // 18 bytes of WAVEFORMATEX and 2 of configuration; padding between them would move the
    // configuration from where cbSize implies it is.
    static_assert(sizeof(format) == 20);

    CMediaType type(MEDIATYPE_Audio, FourCCSubtype(MAKEFOURCC('M', 'P', '4', 'A')));
    type.SetFormatFrom(FORMAT_WaveFormatEx, format);
    return type;
}

// A media type carries its format block as plain bytes, so a packing setting that changed these
// layouts must stop the build.
static_assert(sizeof(MPEG1VIDEOINFO) == 104 && sizeof(MPEG2VIDEOINFO) == 136);
} // namespace

MediaStreamType Classify(const CPmtStream& stream)
{
    switch (stream.streamType)
    {
    case Mpeg1Video:
        return FirstThatHolds(kVideoRules, stream, MediaStreamType_Mpeg1Video);
    case Mpeg2Video:
        return FirstThatHolds(kVideoRules, stream, MediaStreamType_Mpeg2Video);
    case Mpeg1Audio:
        return FirstThatHolds(kAudioRules, stream, MediaStreamType_Mpeg1Audio);
    case Mpeg2Audio:
        return FirstThatHolds(kAudioRules, stream, MediaStreamType_Mpeg2Audio);
    case H264Video:
        return MediaStreamType_H264Video;
    case Ac3Audio:
        return MediaStreamType_Ac3Audio;
    default:
        // Without a matching descriptor the type is unknown, and Choose then has no kind to go by.
        return FirstThatHolds(kPrivateStreamRules, stream, MediaStreamType_Unknown);
    }
}

CMediaType MediaTypeOf(MediaStreamType type)
{
    switch (type)
    {
    case MediaStreamType_Mpeg1Video:
        return Mpeg1VideoType();
    case MediaStreamType_Mpeg2Video:
        return VideoType(MEDIASUBTYPE_MPEG2_VIDEO);
    case MediaStreamType_Mpeg4Video:
        return VideoType(FourCCSubtype(MAKEFOURCC('M', '4', 'E', 'S')));
    case MediaStreamType_H264Video:
        return VideoType(FourCCSubtype(MAKEFOURCC('H', '2', '6', '4')));
    case MediaStreamType_Mpeg1Audio:
        return AudioType(MEDIASUBTYPE_MPEG1Payload);
    case MediaStreamType_Mpeg2Audio:
        return AudioType(MEDIASUBTYPE_MPEG2_AUDIO);
    case MediaStreamType_AacAudio:
        return AacType();
    case MediaStreamType_Ac3Audio:
        return AudioType(MEDIASUBTYPE_DOLBY_AC3);
    default:
        // Teletext and unknown streams end here, with an empty media type.
        return {};
    }
}
} // namespace Demultiplexer
