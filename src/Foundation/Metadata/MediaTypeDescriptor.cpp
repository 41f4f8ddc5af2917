/*
 * Turns a media type from text into a container and a list of streams and back, and answers
 * questions about it by comparing those parts as text, with case. The tests for audio, video and
 * image look at stream 0, so their answers hang on the order that Ordered or the parsed text gave.
 * The MIME type comes from two rules that join container and stream, and after them from a table
 * that knows the container alone.
 */
#include "Foundation/Metadata/MediaTypeDescriptor.h"

#include "Foundation/Text/StringTokenizer.h"

#include <algorithm>
#include <initializer_list>

namespace
{

struct ContainerMimeType
{
    const wchar_t* format;
    const wchar_t* mimeType;
};

// The formats stand without the prefix that HasContainer adds, so "MP3" matches "CONTAINER.MP3".
// Formats that the tests below know, such as ASF and MATROSKA, have no row and end as
// "application/octet-stream".
constexpr ContainerMimeType kMimeTypes[] = {
    {L"MP3", L"audio/mpeg"},
    {L"AAC_ADTS", L"audio/x-aac"},
    {L"AAC_ADIF", L"audio/x-aac"},
    {L"AC3", L"audio/x-ac3"},
    {L"MPEG1", L"video/mpeg"},
    {L"MPEG2_PS", L"video/mp2p"},
    {L"MPEG2_TS", L"video/mp2t"},
    {L"MPEG2_TTS", L"video/mp2t"},
    {L"MPEG4", L"video/mp4"},
    {L"MOV", L"video/mov"},
    {L"AVI", L"video/avi"},
    {L"OGG", L"application/ogg"},
    {L"WAVE", L"audio/wav"},
    {L"LPCM", L"audio/l16"},
    {L"FLAC", L"audio/x-flac"},
    {L"JPEG", L"image/jpeg"},
    {L"BITMAP_WIN", L"image/bmp"},
    {L"BITMAP_OS2", L"image/bmp"},
    {L"GIF", L"image/gif"},
    {L"TIFF", L"image/tiff"},
    {L"PNG", L"image/png"},
    {L"AUDIBLE", L"audio/audible"},
};

constexpr std::wstring_view kVideo = L"VIDEO.";
constexpr std::wstring_view kAudio = L"AUDIO.";
constexpr std::wstring_view kImage = L"IMAGE.";

using Names = std::initializer_list<const wchar_t*>;

bool HasContainer(const CMediaTypeDescriptor& type, Names formats)
{
    return std::ranges::any_of(formats, [&](const wchar_t* format) {
        return type.GetContainer() == MediaType::kContainerPrefix + std::wstring(format);
    });
}

// Needs the whole text to be equal, not just its start. Without streams GetStream(0) is empty and
// matches none of the names.
bool StartsWithStream(const CMediaTypeDescriptor& type, Names streams)
{
    return std::ranges::any_of(streams, [&](const wchar_t* stream) { return type.GetStream(0) == stream; });
}

} // namespace

CMediaTypeDescriptor CMediaTypeDescriptor::Ordered(const std::wstring& containerFormat,
                                                   std::vector<std::wstring> streams)
{
    // The sort must be stable to keep the order within a kind: AUDIO.AAC, VIDEO.X, AUDIO.MP3
    // becomes VIDEO.X, AUDIO.AAC, AUDIO.MP3.
    std::ranges::stable_sort(streams, {}, [](const std::wstring& stream) {
        return stream.starts_with(kVideo) ? 0 : stream.starts_with(kAudio) ? 1 : stream.starts_with(kImage) ? 2 : 3;
    });
    return {MediaType::kContainerPrefix + containerFormat, std::move(streams)};
}

bool CMediaTypeDescriptor::Parse(const wchar_t* text)
{
    const std::wstring_view whole = text ? text : L"";
    // In "CONTAINER.AVI{A.B}" the brace opens at 13 and the size is 18, so the list is the 18 - 13
    // - 2 = 3 characters from 14 on, "A.B". A text of "{}" parses too, but leaves a descriptor
    // that is not valid.
    const size_t open = whole.find(L'{');
    const size_t close = whole.rfind(L'}');
    if (open == whole.npos || close == whole.npos || close < open)
        return false;

    // The list runs up to the last character, which is taken to be the brace.
    const std::wstring list(whole.substr(open + 1, whole.size() - open - 2));
    *this = {std::wstring(whole.substr(0, open)), CStringTokenizer(list.c_str(), L',').Tokens()};
    return true;
}

std::wstring CMediaTypeDescriptor::ToString() const
{
    std::wstring text = m_strContainer + L'{';
    for (size_t index = 0; index < m_streams.size(); ++index)
        text.append(index > 0 ? L"," : L"").append(m_streams[index]);
    return text + L'}';
}

std::wstring CMediaTypeDescriptor::GetStream(long index) const
{
    return index >= 0 && index < GetStreamCount() ? m_streams[index] : std::wstring();
}

namespace MediaType
{

bool IsAudio(const CMediaTypeDescriptor& type)
{
    return type.GetStream(0).starts_with(kAudio);
}

bool IsVideo(const CMediaTypeDescriptor& type)
{
    return type.GetStream(0).starts_with(kVideo);
}

bool IsImage(const CMediaTypeDescriptor& type)
{
    return type.GetStream(0).starts_with(kImage);
}

bool IsSlideshow(const CMediaTypeDescriptor& type)
{
    // Looks at every stream, unlike the three tests above, and its prefix has no dot, so a bare
    // "SLIDESHOW" counts.
    for (long index = 0; index < type.GetStreamCount(); ++index)
    {
        if (type.GetStream(index).starts_with(L"SLIDESHOW"))
            return true;
    }
    return false;
}

bool IsContainerASF(const CMediaTypeDescriptor& type)
{
    return HasContainer(type, {L"ASF"});
}

bool IsContainerAVI(const CMediaTypeDescriptor& type)
{
    return HasContainer(type, {L"AVI"});
}

bool IsContainerMovOrMpeg4(const CMediaTypeDescriptor& type)
{
    return HasContainer(type, {L"MOV", L"MPEG4"});
}

bool IsHevcVideo(const CMediaTypeDescriptor& type)
{
    return HasContainer(type, {L"MPEG2_TS", L"MATROSKA", L"MPEG4"}) && StartsWithStream(type, {L"VIDEO.MPEGH_H265"});
}

bool IsMpeg4VideoInProgramStream(const CMediaTypeDescriptor& type)
{
    return HasContainer(type, {L"MPEG2_PS", L"MPEG4"}) &&
           StartsWithStream(type, {L"VIDEO.MPEG4_H263", L"VIDEO.MPEG4_H264", L"VIDEO.MPEG4_P2"});
}

} // namespace MediaType

std::wstring GetMimeTypeForContainer(const CMediaTypeDescriptor& type)
{
    // Has to come before the table, whose MPEG2_PS row would answer "video/mp2p". The container is
    // tested separately because IsMpeg4VideoInProgramStream also accepts MPEG4, which must go on
    // to the steps below.
    if (HasContainer(type, {L"MPEG2_PS"}) && MediaType::IsMpeg4VideoInProgramStream(type))
        return L"video/x-zoltdigital-ps";
    // "CONTAINER.MPEG4{AUDIO.AAC}" gives "audio/mp4". With a video stream in front, the table
    // gives "video/mp4".
    if (HasContainer(type, {L"MPEG4"}) && MediaType::IsAudio(type))
        return L"audio/mp4";

    const auto row =
        std::ranges::find_if(kMimeTypes, [&](const auto& entry) { return HasContainer(type, {entry.format}); });
    return row != std::end(kMimeTypes) ? row->mimeType : L"application/octet-stream";
}
