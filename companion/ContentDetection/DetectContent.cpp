#include "ContentDetection/DetectContent.h"

#include "ContentDetection/Formats.h"
#include "Foundation/Bytes/FileKind.h"

namespace ContentDetection
{
namespace
{

using Reader = std::optional<ContentDescription> (*)(Region file);

// The readers of each kind of file, tried in order; a kind without one is not described. The kinds come from the same
// signatures that choose the system's splitters, so that the two never disagree.
struct KindReader
{
    FileKind kind;
    Reader read;
};

constexpr KindReader kReaders[] = {
    {FileKind::Wave, DetectWave},
    {FileKind::Avi, DetectAvi},
    {FileKind::Aiff, DetectAiff},
    {FileKind::IsoMedia, DetectMp4},
    {FileKind::Asf, DetectAsf},
    {FileKind::MpegAudio, DetectFlac}, // Behind an ID3 tag longer than the head.
    {FileKind::MpegAudio, DetectAdif},
    {FileKind::MpegAudio, DetectAdts},
    {FileKind::MpegAudio, DetectMpegAudio},
    {FileKind::MpegStream, DetectProgramStream},
    {FileKind::MpegPackets, DetectTransportStream},
    {FileKind::Dolby, DetectDolby},
    {FileKind::Dv, DetectDv},
    {FileKind::Amr, DetectAmr},
    {FileKind::Midi, DetectMidi},
    {FileKind::Ogg, DetectOgg},
    {FileKind::Flac, DetectFlac},
    {FileKind::Matroska, DetectMatroska},
    {FileKind::Flash, DetectFlv},
    {FileKind::H264, DetectH264},
};

} // namespace

std::optional<ContentDescription> DetectContent(ByteSource& source)
{
    const Region file(source);
    const FileKind kind = KindOfFile(file.Head(kFileKindHeadSize).Rest());
    for (const KindReader& reader : kReaders)
    {
        if (reader.kind != kind || !reader.read)
            continue;
        if (auto content = reader.read(file))
        {
            std::ranges::stable_sort(content->streams, {}, &StreamDescription::type);
            return content;
        }
    }
    return std::nullopt;
}

} // namespace ContentDetection
