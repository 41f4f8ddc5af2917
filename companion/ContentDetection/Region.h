// Ranges of a file, and the chunks they consist of. Only the bytes that a detector looks at are ever read.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

#include <string>
#include <vector>

namespace ContentDetection
{

class ByteSource
{
public:
    virtual uint64_t Size() = 0;
    // Fewer bytes than asked for when no more can be had.
    virtual std::vector<std::byte> Read(uint64_t offset, size_t count) = 0;

protected:
    ~ByteSource() = default;
};

class MemorySource final : public ByteSource
{
public:
    explicit MemorySource(ByteSpan bytes) : m_bytes(bytes) {}

    uint64_t Size() override { return m_bytes.size(); }
    std::vector<std::byte> Read(uint64_t offset, size_t count) override;

private:
    ByteSpan m_bytes;
};

// Reads through a window of the source's bytes, for a walk over many small headers in the order of the file: each read
// that the window does not hold fills it from there.
class BufferedSource final : public ByteSource
{
public:
    static constexpr size_t kWindowSize = 64 << 10;

    explicit BufferedSource(ByteSource& source) : m_source(source) {}

    uint64_t Size() override { return m_source.Size(); }
    std::vector<std::byte> Read(uint64_t offset, size_t count) override;

private:
    ByteSource& m_source;
    uint64_t m_windowOffset = 0;
    std::vector<std::byte> m_window;
};

// A reader that owns its bytes.
class Fields : public ByteReader
{
public:
    explicit Fields(std::vector<std::byte> bytes) : ByteReader(bytes), m_owned(std::move(bytes)) {}
    Fields(const Fields&) = delete;
    Fields& operator=(const Fields&) = delete;

private:
    std::vector<std::byte> m_owned; // Moving a vector leaves its bytes where they are.
};

// How the header of a chunk is spelled.
enum class ChunkLayout
{
    Riff, // Four characters and a little-endian size; padded to an even length.
    Iff,  // The same, big-endian.
    Box,  // A big-endian size that includes the header, and four characters.
    Asf,  // A GUID and a 64-bit size that includes the header.
};

struct Chunk;

// Every operation stays within the region; one that finds nothing gives an empty region.
class Region
{
public:
    explicit Region(ByteSource& source) : m_pSource(&source), m_size(source.Size()) {}

    uint64_t Size() const { return m_size; }
    // Where it begins in the source.
    uint64_t Offset() const { return m_offset; }
    Region From(uint64_t offset) const;
    Region First(uint64_t count) const;
    Fields Head(size_t count) const;
    bool StartsWith(std::string_view bytes) const { return Head(bytes.size()).Match(bytes); }

    // A chunk that claims more than there is gets what there is.
    std::vector<Chunk> Chunks(ChunkLayout layout) const;
    // The body of the first chunk with this id.
    Region Find(ChunkLayout layout, std::string_view id) const;

private:
    ByteSource* m_pSource;
    uint64_t m_offset = 0;
    uint64_t m_size;
};

struct Chunk
{
    std::string id;
    Region body;
};

} // namespace ContentDetection
