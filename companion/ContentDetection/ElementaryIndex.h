// The elementary streams of a multiplexed file (a transport or program stream), each readable as a byte stream of its
// own, for a splitter that hands each to a reader of elementary streams.
#pragma once

#include "ContentDetection/DetectContent.h"

#include <functional>
#include <memory>

namespace ContentDetection
{

struct ElementaryStream
{
    // The PID in a transport stream; in a program stream the stream number, with a private stream's substream number
    // in its low byte.
    uint16_t id;
    StreamDescription description;
};

// One packet of the file, as a stream's payload bytes come in it.
struct StreamPacket
{
    uint16_t id;
    bool unitStart; // Its payload is that of a new packet of the stream, whose header has been left out.
    ByteSpan payload;
    uint64_t offset; // Of the packet in the file, from which a walk can begin.
    std::optional<uint64_t> presentationTime = {}; // Of a new packet of the stream whose header has one, in 90 kHz units.
};

// How the packets of one kind of multiplexed file are walked, from the start of any packet on.
class PacketWalker
{
public:
    using Visit = std::function<bool(const StreamPacket&)>; // False: no more.

    virtual ~PacketWalker() = default;
    virtual uint64_t Start() const = 0;
    // Visits the packets that the bytes, read at OFFSET, hold whole (and, where they are the LAST of the file, the one
    // they cut short) until VISIT says no more. Gives where the next walk is to begin; nothing where the stream ends.
    virtual std::optional<uint64_t> Walk(ByteSpan bytes, uint64_t offset, bool last, const Visit& visit) const = 0;
};

struct MultiplexedStreams
{
    std::shared_ptr<const PacketWalker> walker;
    std::vector<ElementaryStream> streams; // As the file lists them.
};

// Where the payloads of each of the streams lie in the file. It keeps a place of every so many packets of a stream, so
// that it stays a small part of the size of a long capture; a read walks the packets on from the place before it.
class CElementaryIndex
{
public:
    // A packet of a stream and where the stream's bytes stand at its payload's start.
    struct Place
    {
        uint64_t position;
        uint64_t fileOffset;
    };

    // Reads through the whole file once, for all the streams.
    CElementaryIndex(ByteSource& source, std::shared_ptr<const PacketWalker> walker, const std::vector<uint16_t>& ids);

    size_t Count() const { return m_streams.size(); }
    uint64_t Size(size_t stream) const { return m_streams.at(stream).size; }
    // Whether a packet of the stream ends where another begins: a stream whose one packet the file ends in may be no
    // more than a part of a frame, which not every reader of elementary streams comes through.
    bool HasWholePacket(size_t stream) const { return m_streams.at(stream).unitStarts > 1; }
    // The time stamp of the stream's first frame, in 90 kHz units: the first of its first few packets' stamps that a
    // later one of them agrees with, since one damaged stamp would move the stream by hours. The one stamp of a stream
    // that has no more; nothing where the stream has none, or none that agree.
    std::optional<uint64_t> FirstTime(size_t stream) const;

    // Fewer bytes than asked for past the end, or when the file gives fewer. LAST is where the previous read of the
    // same reader ended, from which one that follows it walks on; this read leaves its own end there.
    std::vector<std::byte> Read(size_t stream, uint64_t position, size_t count, std::optional<Place>& last) const;

private:
    struct Stream
    {
        uint16_t id;
        uint64_t size = 0;
        size_t unitStarts = 0;
        std::vector<uint64_t> firstTimes; // Of its first few packets that have one.
        size_t packetsSincePlace = 0;
        std::vector<Place> places; // The first at the stream's first payload.
    };

    // Walks the packets from OFFSET on, in reads of the file that grow from FIRSTREAD, till VISIT says no more.
    void WalkFrom(uint64_t offset, size_t firstRead, const PacketWalker::Visit& visit) const;

    ByteSource& m_source;
    const std::shared_ptr<const PacketWalker> m_pWalker;
    std::vector<Stream> m_streams;
};

// One stream of an index as a file of its own: its payloads one after another or, for linear PCM of 16 bits, which has
// no header of its own, a WAV file of its samples. One reader at a time.
class CElementaryFile
{
public:
    CElementaryFile(std::shared_ptr<const CElementaryIndex> index, size_t stream);
    // Whether linear PCM of the description reads as a WAV file: of 16 bits, its rate and channels known.
    static bool OffersPcm(const StreamDescription& pcm);
    // Nothing for PCM that does not.
    static std::optional<CElementaryFile> OfPcm(std::shared_ptr<const CElementaryIndex> index, size_t stream,
                                                const StreamDescription& pcm);

    uint64_t Size() const { return m_header.size() + m_dataSize; }
    std::vector<std::byte> Read(uint64_t position, size_t count);

private:
    std::shared_ptr<const CElementaryIndex> m_pIndex;
    size_t m_stream;
    std::vector<std::byte> m_header;
    uint64_t m_dataSize;
    bool m_bSwapped = false; // Samples big-endian in the stream, little-endian in the file.
    std::optional<CElementaryIndex::Place> m_last;
};

} // namespace ContentDetection
