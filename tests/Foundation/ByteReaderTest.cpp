/*
 * Reads a short byte table through ByteReader to check byte order, sub-ranges, tag matching and
 * the lasting state after an overrun.
 */
#include "Foundation/Bytes/ByteReader.h"

#include <gtest/gtest.h>

namespace
{
// The first and eighth bytes have their top bit set, so a wrong sign extension would show.
constexpr unsigned char kBytes[] = {0x81, 2, 3, 4, 5, 6, 7, 0x88, 'I', 'D'};
}

TEST(ByteReader, ReadsBothByteOrders)
{
    const ByteReader start(std::as_bytes(std::span(kBytes)));
    EXPECT_EQ(ByteReader(start).U64BE(), 0x8102030405060788u);
    EXPECT_EQ(ByteReader(start).U64LE(), 0x8807060504030281u);

    ByteReader reader = start;
    EXPECT_EQ(reader.U24BE(), 0x810203u);
    // Sub takes 4 to 0x88 out of the reader, leaving it at "ID". Skipping 4 leaves 5, 6, which is
    // 0x0605 in little endian.
    EXPECT_EQ(reader.Sub(5).Skip(1).U16LE(), 0x0605);
    EXPECT_FALSE(reader.Match("ID3"));
    EXPECT_TRUE(reader.Match("ID"));
    EXPECT_TRUE(reader.Ok() && reader.Empty());
}

TEST(ByteReader, OverrunEmptiesItForGood)
{
    ByteReader reader(std::as_bytes(std::span(kBytes)));
    // Cut to 32 bits this length would be 1 and seem to fit.
    EXPECT_FALSE(reader.Sub((1ULL << 32) + 1).Ok());
    EXPECT_EQ(reader.U8(), 0);
    EXPECT_TRUE(reader.Empty());
    EXPECT_FALSE(reader.Skip(0).Ok());
}
