/*
 * Turns the codec identifiers found in media files into format names, and reads the two Windows
 * structures that carry them. Four-character codes and wave format tags each have a table,
 * searched by the same FormatOf. DescribeWaveFormat and DescribeBitmapHeader take a region that
 * starts at the structure and build a stream description from it. An identifier that is not in its
 * table gives a null name, which a description takes as unknown.
 */
#include "ContentDetection/Formats.h"

namespace ContentDetection
{
namespace
{

template <class Code>
struct Codec
{
    Code code;
    const wchar_t* format;
};

// Microsoft's variants of MPEG-4 video (MPG4 and MP41, MP42, MP43 and DIV3, DIV4) have no format name of their own, and
// are told as the MPEG-4 video they were drawn from.
constexpr Codec<std::string_view> kFourCCs[] = {
    {"avc1", L"MPEG4_H264"}, {"avc3", L"MPEG4_H264"}, {"h264", L"MPEG4_H264"}, {"x264", L"MPEG4_H264"},
    {"hev1", L"MPEGH_H265"}, {"hvc1", L"MPEGH_H265"}, {"hevc", L"MPEGH_H265"}, {"h263", L"MPEG4_H263"},
    {"s263", L"MPEG4_H263"}, {"mp4v", L"MPEG4_P2"},   {"fmp4", L"MPEG4_P2"},   {"divx", L"MPEG4_P2"},
    {"dx50", L"MPEG4_P2"},   {"xvid", L"MPEG4_P2"},   {"mpg2", L"MPEG2"},      {"mjpg", L"MJPEG"},
    {"jpeg", L"MJPEG"},      {"dvsd", L"DV"},         {"wmv1", L"WMV"},        {"wmv2", L"WMV"},
    {"wmv3", L"WMV"},        {"wvc1", L"VC1"},        {"mp4a", L"AAC"},        {"alac", L"ALAC"},
    {"ac-3", L"AC3"},        {".mp3", L"MP3"},        {"none", L"PCM"},        {"sowt", L"PCM"},
    {"twos", L"PCM"},        {"lpcm", L"PCM"},        {"samr", L"AMR"},        {"sawb", L"AMR_WB"},
    {"ec-3", L"EAC3"},       {"flac", L"FLAC"},       {"vp09", L"VP9"},        {"av01", L"AV1"},
    {"opus", L"OPUS"},       {"mpg4", L"MPEG4_P2"},   {"mp41", L"MPEG4_P2"},   {"mp42", L"MPEG4_P2"},
    {"mp43", L"MPEG4_P2"},   {"div3", L"MPEG4_P2"},   {"div4", L"MPEG4_P2"},   {".mp2", L"MP2"},
    {".mp1", L"MP1"},
};

constexpr Codec<uint16_t> kWaveFormatTags[] = {
    {0x0001, L"PCM"}, {0x0003, L"PCM"}, {0x0050, L"MP2"}, {0x0055, L"MP3"}, {0x00FF, L"AAC"},
    {0x0160, L"WMA"}, {0x0161, L"WMA"}, {0x0162, L"WMA"}, {0x0163, L"WMA"}, {0x2000, L"AC3"},
};

// Code is deduced from both arguments, so they must agree exactly; this is why FormatOfFourCC
// passes a string_view and not its string.
template <class Code, size_t Count>
const wchar_t* FormatOf(const Codec<Code> (&codecs)[Count], Code code)
{
    const auto row = std::ranges::find(codecs, code, &Codec<Code>::code);
    return row == std::end(codecs) ? nullptr : row->format;
}

} // namespace

const wchar_t* FormatOfFourCC(std::string_view code)
{
    std::string lowerCase(code);
    // Files write these codes in either case, so MJPG becomes mjpg before the search; new rows in
    // the table have to be in lower case. Only ASCII letters change, whatever the locale.
    for (char& character : lowerCase)
        character = character >= 'A' && character <= 'Z' ? character - 'A' + 'a' : character;
    // The result points to a literal in the table, so it outlives the local string.
    return FormatOf(kFourCCs, std::string_view(lowerCase));
}

uint16_t WaveFormatTag(Region format)
{
    constexpr uint16_t kExtensible = 0xFFFE;

    Fields fields = format.Head(26);
    const uint16_t tag = fields.U16LE();
    // The sub-format's identifier begins with the real tag.
    return tag == kExtensible ? fields.Skip(22).U16LE() : tag;
}

StreamDescription DescribeWaveFormat(Region format)
{
    // Starts behind the tag, which WaveFormatTag reads from the whole region.
    Fields fields = format.From(2).Head(14);
    StreamDescription stream{StreamType::Audio, FormatOf(kWaveFormatTags, WaveFormatTag(format))};
    stream.channels = fields.U16LE();
    stream.samplingRate = fields.U32LE();
    // Skips the average byte rate and the block alignment.
    stream.bitsPerSample = fields.Skip(6).U16LE();
    return stream;
}

StreamDescription DescribeBitmapHeader(Region header)
{
    // The size, width, height, planes and bit count come first: 4 + 4 + 4 + 2 + 2 bytes.
    constexpr uint64_t kCompression = 16;
    return {StreamType::Video, FormatOfFourCC(header.From(kCompression).Head(4).Chars(4))};
}

} // namespace ContentDetection
