#include "TransportStream/Psi/ByteBuffer.h"

#include <gmock/gmock.h>

namespace
{
using Buffer = CBufferT<64>;

std::vector<std::byte> Counting(size_t size, unsigned first = 0)
{
    std::vector<std::byte> bytes(size);
    for (size_t i = 0; i < size; ++i)
        bytes[i] = std::byte(first + i);
    return bytes;
}

std::vector<std::byte> Of(const Buffer& buffer)
{
    return {buffer.Bytes().begin(), buffer.Bytes().end()};
}
} // namespace

// Pieces around the inline copy's block of 16 bytes and the buffer's block of 64, so that some land on a boundary and
// some grow the buffer; the expected bytes are those of a plain vector.
TEST(ByteBuffer, KeepsEveryPieceAppendedAcrossGrowth)
{
    Buffer buffer;
    std::vector<std::byte> expected;
    unsigned first = 0;
    for (const size_t size : {0u, 1u, 15u, 16u, 17u, 31u, 32u, 33u, 0u, 64u, 65u, 184u, 188u, 1u})
    {
        const std::vector<std::byte> piece = Counting(size, first += 7);
        buffer.Append(piece);
        expected.insert(expected.end(), piece.begin(), piece.end());
        ASSERT_EQ(Of(buffer), expected) << size;
        EXPECT_EQ(buffer.Capacity() % 64, 0u);
        EXPECT_GE(buffer.Capacity(), buffer.Size());
        // A pin's buffer that shows them gives them at the alignment asked for, in a 32-bit process too.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(buffer.Bytes().data()) % Buffer::kAlignment, 0u);
    }

    // Its own bytes, appended where they do not fit, come from the memory that it leaves.
    const std::vector<std::byte> before = Of(buffer);
    buffer.Append(buffer.Bytes());
    expected.insert(expected.end(), before.begin(), before.end());
    EXPECT_EQ(Of(buffer), expected);
}

// A picture of half a megabyte comes in packets' payloads; grown by a block at a time, it would be copied once for
// each.
TEST(ByteBuffer, GrowsGeometricallyPieceByPiece)
{
    Buffer buffer;
    const std::vector<std::byte> payload = Counting(184);
    std::vector<size_t> capacities = {buffer.Capacity()};
    while (buffer.Size() < 512 * 1024)
    {
        buffer.Append(payload);
        if (buffer.Capacity() != capacities.back())
            capacities.push_back(buffer.Capacity());
    }
    // 64 bytes doubled 13 times is 512 KiB; the last doubling takes it past.
    EXPECT_LE(capacities.size(), 15u);
    EXPECT_GE(buffer.Capacity(), buffer.Size());
    EXPECT_LE(buffer.Capacity(), 2 * buffer.Size());
}

TEST(ByteBuffer, ReadsFromTheFrontAndEmptiesOrShrinksAsAsked)
{
    Buffer buffer;
    buffer.Append(Counting(100));

    std::vector<std::byte> front(10);
    EXPECT_EQ(buffer.Read(front.data(), front.size()), 10u);
    EXPECT_EQ(front, Counting(10));
    EXPECT_EQ(buffer.Read(nullptr, 5), 5u);
    EXPECT_EQ(Of(buffer), Counting(85, 15));
    std::vector<std::byte> rest(200);
    EXPECT_EQ(buffer.Read(rest.data(), rest.size()), 85u);
    EXPECT_TRUE(buffer.Empty());
    EXPECT_EQ(buffer.Read(rest.data(), rest.size()), 0u);

    buffer.Append(Counting(300));
    const size_t grown = buffer.Capacity();
    buffer.Clear();
    EXPECT_TRUE(buffer.Empty());
    EXPECT_EQ(buffer.Capacity(), grown);
    buffer.Append(Counting(300));
    buffer.Reset();
    EXPECT_TRUE(buffer.Empty());
    EXPECT_EQ(buffer.Capacity(), 64u);
}

// A buffer that has been moved from is empty, and as good as a new one.
TEST(ByteBuffer, MovedFromIsEmptyAndServesAgain)
{
    Buffer source;
    source.Append(Counting(100));
    Buffer target(std::move(source));
    EXPECT_EQ(Of(target), Counting(100));
    ASSERT_TRUE(source.Empty());
    EXPECT_EQ(source.Size(), 0u);
    EXPECT_TRUE(source.Bytes().empty());
    source.Append(Counting(70, 3));
    EXPECT_EQ(Of(source), Counting(70, 3));

    Buffer other;
    other.Append(Counting(5));
    other = std::move(source);
    EXPECT_EQ(Of(other), Counting(70, 3));
    ASSERT_TRUE(source.Empty());
    source.Append(Counting(20));
    EXPECT_EQ(Of(source), Counting(20));
    source.Reset();
    EXPECT_TRUE(source.Empty());
}
