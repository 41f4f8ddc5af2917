// The elementary streams of a transport stream's first programme, for a splitter that reads each by itself.
#pragma once

#include "ContentDetection/DetectContent.h"
#include "Foundation/Bytes/FileKind.h"

#include <map>

namespace ContentDetection
{

struct ElementaryStream
{
    uint16_t pid;
    StreamDescription description;
};

struct TransportProgramme
{
    TransportPackets layout;
    std::vector<ElementaryStream> streams; // As the programme's map lists them.
};

// Nothing when the file is no transport stream or describes no programme.
std::optional<TransportProgramme> FindTransportProgramme(ByteSource& source);

// The time stamp of the first PES packet of each of the PIDs that carries one, in 90 kHz units: that of the first frame
// of its payloads, which begin with a PES packet. Reads only as far into the file as it must.
std::map<uint16_t, uint64_t> FirstPresentationTimes(ByteSource& source, const TransportPackets& layout,
                                                    std::span<const uint16_t> pids);

// The payloads of the packets of one PID, their packets' headers left out, one after another as a byte stream.
class CElementaryPayloads
{
public:
    // Reads through the whole file once.
    CElementaryPayloads(ByteSource& source, const TransportPackets& layout, uint16_t pid);

    uint64_t Size() const { return m_size; }
    // Whether a packet of the stream ends where another begins: a stream whose one packet the file ends in may be no
    // more than a part of a frame, which not every reader of elementary streams comes through.
    bool HasWholePacket() const { return m_packetStarts > 1; }
    // Fewer bytes than asked for past the end, or when the file gives fewer.
    std::vector<std::byte> Read(uint64_t position, size_t count) const;

private:
    struct Piece
    {
        uint64_t position; // In the byte stream.
        uint64_t fileOffset;
        uint32_t size;
    };

    ByteSource& m_source;
    std::vector<Piece> m_pieces;
    uint64_t m_size = 0;
    size_t m_packetStarts = 0;
};

} // namespace ContentDetection
