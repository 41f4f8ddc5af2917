#include "ContentDetection/Damage.h"
#include "ContentDetection/Formats.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <optional>

namespace ContentDetection
{
namespace
{

enum ElementId : uint32_t
{
    kEbml = 0x1A45DFA3,
    kDocType = 0x4282,
    kSegment = 0x18538067,
    kInfo = 0x1549A966,
    kTimecodeScale = 0x2AD7B1,
    kDuration = 0x4489,
    kTracks = 0x1654AE6B,
    kTrackEntry = 0xAE,
    kTrackNumber = 0xD7,
    kTrackType = 0x83,
    kCodecId = 0x86,
    kCodecPrivate = 0x63A2,
    kAudio = 0xE1,
    kSamplingFrequency = 0xB5,
    kOutputSamplingFrequency = 0x78B5,
    kChannels = 0x9F,
    kBitDepth = 0x6264,
    kCluster = 0x1F43B675,
    kSimpleBlock = 0xA3,
    kBlockGroup = 0xA0,
    kBlock = 0xA1,
    kEncryptedBlock = 0xAF,
};

// What a segment holds besides its info, its track list and its clusters.
constexpr uint32_t kOtherTopLevelIds[] = {
    0x114D9B74, // Seek head.
    0x1C53BB6B, // Cues.
    0x1043A770, // Chapters.
    0x1254C367, // Tags.
    0x1941A469, // Attachments.
    0xEC,       // Void.
    0xBF,       // CRC-32.
};

// What a cluster holds before its first block.
constexpr uint32_t kClusterLeadIds[] = {
    0xE7,   // Timecode.
    0x5854, // Silent tracks.
    0xA7,   // Position.
    0xAB,   // Previous size.
    0xEC,   // Void.
    0xBF,   // CRC-32.
};

// What describes a file comes before its clusters; the limit bounds the work for one that has none of it, or whose
// clusters are of unknown size and so are walked block by block.
constexpr size_t kMaxElements = 1024;
// Each track is walked on its own, and one of unknown size to the end of the list.
constexpr size_t kMaxTracks = 64;
constexpr size_t kMaxIdLength = 4;
constexpr size_t kMaxSizeLength = 8;

struct Element
{
    uint32_t id;
    Region body; // One of unknown size runs to the end of its parent.
    std::optional<uint64_t> claimed; // The size that it claims, which may be more than there is; none when unknown.
};

// The length of a variable-size integer from its first byte; 0 when it claims more than the longest.
size_t VintLength(uint8_t first, size_t longest)
{
    const size_t length = std::countl_zero(first) + 1;
    return length <= longest ? length : 0;
}

std::optional<Element> TakeElement(Region& rest)
{
    Fields fields = rest.Head(kMaxIdLength + kMaxSizeLength);
    uint32_t id = fields.U8();
    const size_t idLength = VintLength(static_cast<uint8_t>(id), kMaxIdLength);
    for (size_t count = 1; count < idLength; ++count)
        id = id << 8 | fields.U8();

    uint64_t size = fields.U8();
    const size_t sizeLength = VintLength(static_cast<uint8_t>(size), kMaxSizeLength);
    const uint64_t marker = uint64_t{1} << (7 * sizeLength);
    for (size_t count = 1; count < sizeLength; ++count)
        size = size << 8 | fields.U8();
    if (!fields.Ok() || idLength == 0 || sizeLength == 0)
        return std::nullopt;

    size &= marker - 1;
    const bool sizeUnknown = size == marker - 1;
    const Region body = rest.From(fields.Position());
    rest = sizeUnknown ? body : body.From(size);
    if (sizeUnknown)
        return Element{id, body, std::nullopt};
    return Element{id, body.First(size), size};
}

// The children of a master element. One of unknown size is entered in place, so that its children come in the list
// and what follows it is still found.
std::vector<Element> Children(Region parent)
{
    std::vector<Element> children;
    Region rest = parent;
    for (std::optional<Element> element; children.size() < kMaxElements && (element = TakeElement(rest));)
        children.push_back(*element);
    return children;
}

uint64_t Unsigned(Region body)
{
    Fields fields = body.Head(8);
    uint64_t value = 0;
    while (!fields.Empty())
        value = value << 8 | fields.U8();
    return value;
}

// 0 for a size that a float cannot have, or a value that is no finite number.
double Float(Region body)
{
    Fields fields = body.Head(8);
    const double value = body.Size() == 4   ? std::bit_cast<float>(fields.U32BE())
                         : body.Size() == 8 ? std::bit_cast<double>(fields.U64BE())
                                            : 0;
    return std::isfinite(value) ? value : 0;
}

uint32_t Count(double value)
{
    return value >= 1 && value < UINT32_MAX ? static_cast<uint32_t>(std::llround(value)) : 0;
}

std::string String(Region body)
{
    constexpr size_t kLongest = 64;
    Fields fields = body.Head(kLongest);
    const std::string_view text = fields.Chars(fields.Remaining());
    return std::string(text.substr(0, text.find('\0')));
}

struct Codec
{
    std::string_view id; // Also the first part of longer ones, before a "/".
    const wchar_t* format;
};

constexpr Codec kCodecs[] = {
    {"V_MPEG4/ISO/AVC", L"MPEG4_H264"},
    {"V_MPEGH/ISO/HEVC", L"MPEGH_H265"},
    {"V_MPEG4/ISO", L"MPEG4_P2"},
    {"V_MPEG1", L"MPEG1"},
    {"V_MPEG2", L"MPEG2"},
    {"V_MJPEG", L"MJPEG"},
    {"V_VP8", L"VP8"},
    {"V_VP9", L"VP9"},
    {"V_AV1", L"AV1"},
    {"V_THEORA", L"THEORA"},
    {"A_VORBIS", L"VORBIS"},
    {"A_OPUS", L"OPUS"},
    {"A_FLAC", L"FLAC"},
    {"A_AAC", L"AAC"},
    {"A_AC3", L"AC3"},
    {"A_EAC3", L"EAC3"},
    {"A_DTS", L"DTS"},
    {"A_TRUEHD", L"TRUEHD"},
    {"A_MPEG/L3", L"MP3"},
    {"A_MPEG/L2", L"MP2"},
    {"A_MPEG/L1", L"MP1"},
    {"A_PCM", L"PCM"},
    {"A_ALAC", L"ALAC"},
    {"A_WAVPACK4", L"WAVPACK"},
};

const wchar_t* FormatOfCodecId(std::string_view id)
{
    for (const Codec& codec : kCodecs)
    {
        if (id == codec.id || (id.starts_with(codec.id) && id[codec.id.size()] == '/'))
            return codec.format;
    }
    return nullptr;
}

// What the track's audio settings give, over what its codec's private data gave.
void DescribeAudio(Region audio, StreamDescription& stream)
{
    double rate = 0, outputRate = 0;
    for (const Element& element : Children(audio))
    {
        if (element.id == kSamplingFrequency)
            rate = Float(element.body);
        else if (element.id == kOutputSamplingFrequency) // Of AAC with spectral band replication.
            outputRate = Float(element.body);
        else if (element.id == kChannels)
            stream.channels = static_cast<uint32_t>(std::min<uint64_t>(Unsigned(element.body), UINT32_MAX));
        else if (element.id == kBitDepth)
            stream.bitsPerSample = static_cast<uint32_t>(std::min<uint64_t>(Unsigned(element.body), UINT32_MAX));
    }
    if (const uint32_t known = Count(outputRate > 0 ? outputRate : rate))
        stream.samplingRate = known;
}

std::optional<StreamDescription> DescribeTrack(Region entry)
{
    enum TrackType
    {
        Video = 1,
        Audio = 2,
    };

    uint64_t type = 0;
    std::string codecId;
    Region codecPrivate = entry.First(0);
    Region audio = entry.First(0);
    for (const Element& element : Children(entry))
    {
        if (element.id == kTrackType)
            type = Unsigned(element.body);
        else if (element.id == kCodecId)
            codecId = String(element.body);
        else if (element.id == kCodecPrivate)
            codecPrivate = element.body;
        else if (element.id == kAudio)
            audio = element.body;
    }

    // Tracks of the old Windows codecs carry the structures that describe them there.
    if (type == Video)
    {
        if (codecId == "V_MS/VFW/FOURCC")
            return DescribeBitmapHeader(codecPrivate);
        return StreamDescription{StreamType::Video, FormatOfCodecId(codecId)};
    }
    if (type != Audio)
        return std::nullopt;

    StreamDescription stream{StreamType::Audio, FormatOfCodecId(codecId)};
    if (codecId == "A_MS/ACM")
        stream = DescribeWaveFormat(codecPrivate);
    DescribeAudio(audio, stream);
    return stream;
}

double DurationSeconds(Region info)
{
    constexpr uint64_t kDefaultScale = 1000000; // Nanoseconds a tick: ticks of a millisecond.

    uint64_t scale = kDefaultScale;
    double duration = 0;
    for (const Element& element : Children(info))
    {
        if (element.id == kTimecodeScale)
            scale = Unsigned(element.body);
        else if (element.id == kDuration)
            duration = Float(element.body);
    }
    const double seconds = Seconds(duration * static_cast<double>(scale), 1e9);
    return std::isfinite(seconds) && seconds > 0 ? seconds : 0;
}

// Adds the track's number to the list; false when the entry has none.
bool NumberTrack(Region entry, std::vector<uint64_t>& numbers)
{
    for (const Element& element : Children(entry))
    {
        if (element.id == kTrackNumber)
        {
            numbers.push_back(Unsigned(element.body));
            return true;
        }
    }
    return false;
}

// The numbers of the tracks of the list; none unless each of them has one.
std::vector<uint64_t> TrackNumbers(Region tracks)
{
    std::vector<uint64_t> numbers;
    for (const Element& entry : Children(tracks))
    {
        if (entry.id == kTrackEntry && (numbers.size() == kMaxTracks || !NumberTrack(entry.body, numbers)))
            return {};
    }
    return numbers;
}

// The number of the track that a block is of, which its body begins with.
std::optional<uint64_t> TrackOfBlock(Region body)
{
    Fields fields = body.Head(kMaxSizeLength);
    const uint8_t first = fields.U8();
    const size_t length = VintLength(first, kMaxSizeLength);
    uint64_t number = first & (0xFF >> length);
    for (size_t count = 1; count < length; ++count)
        number = number << 8 | fields.U8();
    if (!fields.Ok() || length == 0)
        return std::nullopt;
    return number;
}

// The track of a simple block, or of the block of a block group.
std::optional<uint64_t> TrackOfBlockElement(const Element& element)
{
    Region block = element.body;
    if (element.id == kBlockGroup)
    {
        const std::vector<Element> children = Children(element.body);
        const auto found = std::ranges::find(children, kBlock, &Element::id);
        if (found == children.end())
            return std::nullopt;
        block = found->body;
    }
    return TrackOfBlock(block);
}

// Whether a simple block, or the block of a block group, is of one of the tracks.
bool IsBlockOfTracks(const Element& element, const std::vector<uint64_t>& tracks)
{
    const auto track = TrackOfBlockElement(element);
    return track && std::ranges::find(tracks, *track) != tracks.end();
}

// Whether the cluster opens with a block of one of the tracks, or ends before a block. Bytes before its first block
// that are no element of a cluster, an element that claims more than the whole cluster, or a first block of a track that
// the file does not list, are noise: a splitter handed such a file may wait for ever for the frames of its tracks. The
// tracks are known where every one of them has its number and the track list came before; otherwise any block passes.
bool OpensWithBlock(const Element& cluster, const std::vector<uint64_t>& tracks)
{
    Region rest = cluster.body;
    for (size_t count = 0; count < kMaxElements; ++count)
    {
        const auto element = TakeElement(rest);
        if (!element)
            return rest.Size() == 0;
        if (cluster.claimed && (!element->claimed || *element->claimed > *cluster.claimed))
            return false;
        if (element->id == kSimpleBlock || element->id == kBlockGroup)
            return tracks.empty() || IsBlockOfTracks(*element, tracks);
        if (std::ranges::find(kClusterLeadIds, element->id) == std::end(kClusterLeadIds))
            return false;
    }
    return false;
}

bool IsTopLevelId(uint32_t id)
{
    return id == kInfo || id == kTracks || id == kCluster ||
           std::ranges::find(kOtherTopLevelIds, id) != std::end(kOtherTopLevelIds);
}

bool IsClusterChildId(uint32_t id)
{
    return id == kSimpleBlock || id == kBlockGroup || id == kEncryptedBlock ||
           std::ranges::find(kClusterLeadIds, id) != std::end(kClusterLeadIds);
}

// The walk over a segment's elements and its clusters' children.
class DamageWalk
{
public:
    explicit DamageWalk(uint64_t fileSize) : m_fileSize(fileSize) {}

    // Nothing where the segment is whole. Its size claims up to CLAIMEDEND.
    std::optional<uint64_t> Walk(Region segment, uint64_t claimedEnd);
    // Whether the part before the damage holds a block, and one of each listed track where the tracks are known.
    bool PlaysEveryTrackBefore(uint64_t damage) const;

private:
    // Where the damage begins, for a break of the structure at OFFSET. Where the bytes there are noise, the noise began
    // in the payload of the block before, most likely, and a decoder handed it may give up on the whole stream; where
    // the end of the file cut an element short, that block is whole.
    std::optional<uint64_t> BreakAt(uint64_t offset, bool cutByEnd) const;
    // Whether the end of the file cuts short, at OFFSET, the header of an element or an element that ends within what
    // its parent claims, up to CLAIMEDEND.
    bool IsCutByEnd(uint64_t offset, const std::optional<Element>& element, uint64_t claimedEnd) const;
    // Whether a child of a cluster has its size, within what there is, and a block is of a listed track where the
    // tracks are known. BreakAt where not.
    std::optional<uint64_t> PassClusterChild(uint64_t offset, const std::optional<Element>& element,
                                             uint64_t claimedEnd);
    std::optional<uint64_t> WalkCluster(Region body, uint64_t claimedEnd);

    const uint64_t m_fileSize;
    std::vector<uint64_t> m_trackNumbers; // Empty unless each track listed before the first cluster has its number.
    std::optional<uint64_t> m_lastBlock;  // Where the last block began, unless an element of the segment came since.
    std::optional<uint64_t> m_lastTrack;  // Of the last block.
    std::vector<uint64_t> m_playedTracks; // Of the blocks before the last one.
};

std::optional<uint64_t> DamageWalk::BreakAt(uint64_t offset, bool cutByEnd) const
{
    return cutByEnd || !m_lastBlock ? offset : *m_lastBlock;
}

bool DamageWalk::PlaysEveryTrackBefore(uint64_t damage) const
{
    const bool lastKept = damage != m_lastBlock;
    if (m_playedTracks.empty() && !(lastKept && m_lastTrack))
        return false;
    return std::ranges::all_of(m_trackNumbers, [&](uint64_t track) {
        return (lastKept && m_lastTrack == track) || std::ranges::find(m_playedTracks, track) != m_playedTracks.end();
    });
}

bool DamageWalk::IsCutByEnd(uint64_t offset, const std::optional<Element>& element, uint64_t claimedEnd) const
{
    if (!element)
        return m_fileSize - offset < kMaxIdLength + kMaxSizeLength;
    return element->claimed && element->body.Offset() + element->body.Size() == m_fileSize &&
           *element->claimed <= claimedEnd - element->body.Offset();
}

std::optional<uint64_t> DamageWalk::PassClusterChild(uint64_t offset, const std::optional<Element>& element,
                                                     uint64_t claimedEnd)
{
    if (element && !IsClusterChildId(element->id))
        return BreakAt(offset, false);
    if (!element || !element->claimed || element->body.Size() < *element->claimed)
        return BreakAt(offset, IsCutByEnd(offset, element, claimedEnd));
    if (element->id != kSimpleBlock && element->id != kBlockGroup)
        return std::nullopt;
    const auto track = TrackOfBlockElement(*element);
    if (!m_trackNumbers.empty() && (!track || std::ranges::find(m_trackNumbers, *track) == m_trackNumbers.end()))
        return BreakAt(offset, false);
    if (m_lastTrack && std::ranges::find(m_playedTracks, *m_lastTrack) == m_playedTracks.end())
        m_playedTracks.push_back(*m_lastTrack);
    m_lastBlock = offset;
    m_lastTrack = track;
    return std::nullopt;
}

std::optional<uint64_t> DamageWalk::WalkCluster(Region body, uint64_t claimedEnd)
{
    for (Region rest = body; rest.Size() > 0;)
    {
        const uint64_t offset = rest.Offset();
        if (const auto damage = PassClusterChild(offset, TakeElement(rest), claimedEnd))
            return damage;
    }
    return std::nullopt;
}

// A cluster of unknown size is entered in place: its children come in the segment's list, up to the next element of
// the segment. Where another element of unknown size comes, where it ends is not known, and the walk ends there. A
// cluster cut short by the end of the file plays up to its last whole child.
std::optional<uint64_t> DamageWalk::Walk(Region segment, uint64_t claimedEnd)
{
    bool clusterFound = false, inOpenCluster = false;
    for (Region children = segment; children.Size() > 0;)
    {
        const uint64_t offset = children.Offset();
        const auto element = TakeElement(children);
        if (element && inOpenCluster && IsClusterChildId(element->id))
        {
            if (const auto damage = PassClusterChild(offset, element, claimedEnd))
                return damage;
            continue;
        }
        if (!element)
            return BreakAt(offset, IsCutByEnd(offset, element, claimedEnd));
        if (!IsTopLevelId(element->id))
            return BreakAt(offset, false);
        inOpenCluster = element->id == kCluster && !element->claimed;
        if (!element->claimed && element->id != kCluster)
            return std::nullopt;
        if (element->id == kTracks && !clusterFound)
            m_trackNumbers = TrackNumbers(element->body);
        clusterFound = clusterFound || element->id == kCluster;

        if (element->id == kCluster && element->claimed)
        {
            if (const auto damage = WalkCluster(element->body, element->body.Offset() + *element->claimed))
                return damage;
        }
        else if (element->id != kCluster)
        {
            if (element->body.Size() < *element->claimed)
                return BreakAt(offset, IsCutByEnd(offset, element, claimedEnd));
            m_lastBlock.reset();
        }
    }
    return std::nullopt;
}

} // namespace

std::optional<uint64_t> MatroskaDamageStart(ByteSource& source)
{
    BufferedSource buffered(source);
    Region rest(buffered);
    const auto header = TakeElement(rest);
    if (!header || header->id != kEbml)
        return std::nullopt;
    const auto segment = TakeElement(rest);
    if (!segment || segment->id != kSegment)
        return std::nullopt;
    const uint64_t claimedEnd = segment->claimed ? segment->body.Offset() + *segment->claimed : UINT64_MAX;
    DamageWalk walk(buffered.Size());
    const auto damage = walk.Walk(segment->body, claimedEnd);
    // The system's splitters read no file in which a track has no frame: such a one is handed whole, as before.
    // Detection refuses one whose damage comes before its first block.
    if (damage && !walk.PlaysEveryTrackBefore(*damage))
        return std::nullopt;
    return damage;
}

std::optional<ContentDescription> DetectMatroska(Region file)
{
    Region rest = file;
    const auto header = TakeElement(rest);
    if (!header || header->id != kEbml)
        return std::nullopt;
    // WebM is Matroska by another name and a narrower choice of codecs.
    for (const Element& element : Children(header->body))
    {
        const std::string docType = element.id == kDocType ? String(element.body) : "matroska";
        if (docType != "matroska" && docType != "webm")
            return std::nullopt;
    }

    ContentDescription content{L"MATROSKA"};
    const auto segment = TakeElement(rest);
    if (!segment || segment->id != kSegment)
        return content;

    // The walk also looks for a cluster. Where bytes that are no element of a segment come before any, or the first one
    // opens with noise, the file holds nothing to play, and it is refused here: a splitter handed it may wait for ever
    // for the frames of its tracks.
    bool tracksFound = false, infoFound = false, clusterFound = false;
    std::vector<uint64_t> trackNumbers; // Empty unless each track listed before the first cluster has its number.
    Region children = segment->body;
    for (size_t count = 0; count < kMaxElements && !(tracksFound && infoFound && clusterFound); ++count)
    {
        const auto element = TakeElement(children);
        if (!element && children.Size() > 0 && !clusterFound)
            return std::nullopt;
        if (!element)
            break;
        if (element->id == kCluster && !clusterFound && !OpensWithBlock(*element, trackNumbers))
            return std::nullopt;
        clusterFound = clusterFound || element->id == kCluster;
        if (!clusterFound && !IsTopLevelId(element->id))
            return std::nullopt;
        if (element->id == kInfo && !infoFound)
        {
            content.seconds = DurationSeconds(element->body);
            infoFound = true;
        }
        else if (element->id == kTracks && !tracksFound)
        {
            size_t entries = 0;
            for (const Element& entry : Children(element->body))
            {
                const bool described = entry.id == kTrackEntry && entries++ < kMaxTracks;
                if (const auto stream = described ? DescribeTrack(entry.body) : std::nullopt)
                    content.streams.push_back(*stream);
            }
            if (!clusterFound)
                trackNumbers = TrackNumbers(element->body);
            tracksFound = true;
        }
    }
    return content;
}

} // namespace ContentDetection
