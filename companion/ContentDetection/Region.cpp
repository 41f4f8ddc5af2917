#include "ContentDetection/Region.h"

#include <algorithm>
#include <limits>
#include <optional>

namespace ContentDetection
{
namespace
{

// What describes a file comes early in its list; the limit bounds the work that a hostile file can cause.
constexpr size_t kMaxChunks = 128;
constexpr size_t kMaxHeaderSize = 24;

struct ChunkHeader
{
    std::string id;
    uint64_t bodySize = 0;
    size_t padding = 0;
};

std::optional<ChunkHeader> ReadChunkHeader(ByteReader& reader, ChunkLayout layout)
{
    ChunkHeader header;
    if (layout == ChunkLayout::Riff || layout == ChunkLayout::Iff)
    {
        header.id = reader.Chars(4);
        header.bodySize = layout == ChunkLayout::Riff ? reader.U32LE() : reader.U32BE();
        header.padding = header.bodySize % 2;
        return reader.Ok() ? std::optional(header) : std::nullopt;
    }

    uint64_t size = 0;
    if (layout == ChunkLayout::Asf)
    {
        header.id = reader.Chars(16);
        size = reader.U64LE();
    }
    else
    {
        constexpr uint64_t kToTheEnd = 0;
        constexpr uint64_t kLargeSizeFollows = 1;
        size = reader.U32BE();
        header.id = reader.Chars(4);
        if (size == kLargeSizeFollows)
            size = reader.U64BE();
        else if (size == kToTheEnd)
            size = std::numeric_limits<uint64_t>::max();
    }
    header.bodySize = size - reader.Position();
    return reader.Ok() && size >= reader.Position() ? std::optional(header) : std::nullopt;
}

std::optional<Chunk> TakeChunk(Region& rest, ChunkLayout layout)
{
    Fields fields = rest.Head(kMaxHeaderSize);
    const auto header = ReadChunkHeader(fields, layout);
    if (!header)
        return std::nullopt;

    const Region body = rest.From(fields.Position());
    rest = body.From(header->bodySize).From(header->padding);
    return Chunk{header->id, body.First(header->bodySize)};
}

} // namespace

std::vector<std::byte> MemorySource::Read(uint64_t offset, size_t count)
{
    ByteReader reader(m_bytes);
    reader.Skip(offset);
    const ByteSpan bytes = reader.Bytes(std::min(count, reader.Remaining()));
    return {bytes.begin(), bytes.end()};
}

std::vector<std::byte> BufferedSource::Read(uint64_t offset, size_t count)
{
    if (count > kWindowSize)
        return m_source.Read(offset, count);
    if (offset < m_windowOffset || offset + count > m_windowOffset + m_window.size())
    {
        m_window = m_source.Read(offset, kWindowSize);
        m_windowOffset = offset;
    }
    const size_t skipped = static_cast<size_t>(std::min<uint64_t>(offset - m_windowOffset, m_window.size()));
    const size_t taken = std::min(count, m_window.size() - skipped);
    const auto first = m_window.begin() + static_cast<ptrdiff_t>(skipped);
    return {first, first + static_cast<ptrdiff_t>(taken)};
}

Region Region::From(uint64_t offset) const
{
    Region rest = *this;
    rest.m_offset += std::min(offset, m_size);
    rest.m_size -= std::min(offset, m_size);
    return rest;
}

Region Region::First(uint64_t count) const
{
    Region start = *this;
    start.m_size = std::min(count, m_size);
    return start;
}

Fields Region::Head(size_t count) const
{
    return Fields(m_pSource->Read(m_offset, static_cast<size_t>(First(count).Size())));
}

std::vector<Chunk> Region::Chunks(ChunkLayout layout) const
{
    std::vector<Chunk> chunks;
    Region rest = *this;
    for (std::optional<Chunk> chunk; chunks.size() < kMaxChunks && (chunk = TakeChunk(rest, layout));)
        chunks.push_back(std::move(*chunk));
    return chunks;
}

Region Region::Find(ChunkLayout layout, std::string_view id) const
{
    Region rest = *this;
    std::optional<Chunk> chunk;
    for (size_t count = 0; count < kMaxChunks && (chunk = TakeChunk(rest, layout)); ++count)
    {
        if (chunk->id == id)
            return chunk->body;
    }
    return First(0);
}

} // namespace ContentDetection
