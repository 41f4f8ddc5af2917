/*
 * A multiple string structure is decoded from the outside in: strings, their segments, and then
 * the text of each segment. The compression and mode bytes of a segment choose between a Huffman
 * tree walk, UTF-16 and the 8-bit decoder passed in by the caller. FirstSegmentOf decodes
 * everything and keeps one segment. The conversion of GPS time stands apart from this.
 */
#include "TransportStream/Psi/AtscText.h"

#include "TransportStream/Psi/AtscHuffmanTables.h"
#include "TransportStream/Psi/ReadEntries.h"

#include <ctime>

namespace
{
enum Compression : uint8_t
{
    Uncompressed = 0,
    HuffmanTitle = 1,
    HuffmanDescription = 2
};

enum Mode : uint8_t
{
    EightBit = 0x00,
    Utf16 = 0x3F
};

// Most significant bit first. Past the end it gives zeros and is no longer Ok().
class CBitReader
{
public:
    explicit CBitReader(ByteSpan bytes) : m_bytes(bytes) {}

    bool Ok() const { return m_bytes.Ok(); }

    uint8_t Bits(int count)
    {
        uint8_t value = 0;
        for (; count > 0; --count)
        {
            // A byte is fetched only when a bit of it is needed, so a code that ends with the last
            // bit of the input still leaves the reader Ok().
            if (m_mask == 0)
            {
                m_byte = m_bytes.U8();
                m_mask = 0x80;
            }
            value = value << 1 | ((m_byte & m_mask) != 0);
            m_mask >>= 1;
        }
        return value;
    }

private:
    ByteReader m_bytes;
    uint8_t m_byte = 0;
    uint8_t m_mask = 0;
};

constexpr uint8_t kLeaf = 0x80;
constexpr uint8_t kCharacterMask = 0x7F;

// The tree to walk is that of the character before.
uint8_t DecodeSymbol(CBitReader& bits, ByteSpan table, uint8_t prior)
{
    // The table starts with a 16-bit offset for each prior character. A tree is made of byte
    // pairs, one pair for each node and one byte for each value of the bit. With a tree at 256,
    // node 3 and bit 1, the byte at 256 + 6 + 1 = 263 is read; 0xC1 there is a leaf for 0x41, 'A'.
    const size_t tree = ByteReader(table).Skip(2 * prior).U16BE();
    uint8_t node = 0;
    // Each turn uses up a bit, so the end of the input ends the walk; the caller then discards the
    // result.
    while (!(node & kLeaf) && bits.Ok())
        node = ByteReader(table).Skip(tree + 2 * node + bits.Bits(1)).U8();
    return node & kCharacterMask;
}

void ReadSegment(ByteReader& reader, EightBitDecoder decodeEightBit, std::vector<AtscSegment>& segments)
{
    const uint8_t compression = reader.U8();
    const uint8_t mode = reader.U8();
    // Moves the outer reader past the text at once, so a segment of an unsupported kind is skipped
    // by returning.
    ByteReader text = reader.Sub(reader.U8());

    // Mode counts only for uncompressed text. An empty 8-bit text adds a null segment, whereas one
    // that the decoder rejects adds none.
    if (compression == HuffmanTitle)
        segments.push_back(DecodeHuffmanString(text.Rest(), HuffmanTable::Title));
    else if (compression == HuffmanDescription)
        segments.push_back(DecodeHuffmanString(text.Rest(), HuffmanTable::Description));
    else if (compression == Uncompressed && mode == Utf16)
        segments.push_back(DecodeUtf16Be(text.Rest()));
    else if (compression != Uncompressed || mode != EightBit)
        return;
    else if (text.Empty())
        segments.emplace_back();
    else if (auto decoded = decodeEightBit(text.Chars(text.Remaining())))
        segments.push_back(std::move(decoded));
}
} // namespace

std::vector<AtscString> DecodeMultipleStringStructure(ByteSpan bytes, EightBitDecoder decodeEightBit)
{
    ByteReader structure(bytes);
    return ReadEntries(structure, structure.U8(), [&](ByteReader& reader) {
        AtscString string;
        string.language = ReadLanguage(reader);
        for (int count = reader.U8(); count > 0 && reader.Ok(); --count)
            ReadSegment(reader, decodeEightBit, string.segments);
        return string;
    });
}

AtscSegment FirstSegmentOf(ByteSpan multipleString, EightBitDecoder decodeEightBit)
{
    const std::vector<AtscString> strings = DecodeMultipleStringStructure(multipleString, decodeEightBit);
    return strings.empty() || strings.front().segments.empty() ? std::wstring() : strings.front().segments.front();
}

AtscSegment DecodeHuffmanString(ByteSpan bytes, HuffmanTable table)
{
    constexpr uint8_t kEnd = 0;
    constexpr uint8_t kEscape = 27;
    using Table = std::span<const uint8_t>;
    const ByteSpan trees =
        std::as_bytes(table == HuffmanTable::Title ? Table(kTitleDecodeTable) : Table(kDescriptionDecodeTable));

    CBitReader bits(bytes);
    std::wstring text;
    for (uint8_t character = kEnd;; text += character)
    {
        // The first character is decoded with the tree of character 0.
        character = DecodeSymbol(bits, trees, character);
        if (!bits.Ok())
            return std::nullopt;
        if (character == kEnd)
            return text;
        // The character after an escape is given literally in 8 bits. It replaces the escape in
        // the text and also chooses the next tree. If its bits are missing, the next turn notices.
        if (character == kEscape)
            character = bits.Bits(8) & kCharacterMask;
    }
}

std::wstring DecodeUtf16Be(ByteSpan bytes)
{
    // Past the end the reader gives zeros, which complete the last unit or make the NUL.
    ByteReader reader(bytes);
    std::wstring text;
    // The bytes 00 41 give 'A' and a NUL, because the reader fails only on a read past the end; 00
    // 41 26 gives 'A' and 0x2600 without a NUL.
    while (reader.Ok())
    {
        const int high = reader.U8();
        text += static_cast<wchar_t>(high << 8 | reader.U8());
    }
    return text;
}

std::optional<int64_t> GpsTimeToTime64(uint32_t gpsSeconds)
{
    std::tm epoch{};
    // Years count from 1900 and the month stays 0, which makes 6 January 1980, the GPS epoch.
    epoch.tm_year = 80;
    epoch.tm_mday = 6;
    const int64_t epochTime = std::mktime(&epoch);
    if (epochTime == -1)
        return std::nullopt;
    return epochTime + SecondsToTime64(gpsSeconds);
}
