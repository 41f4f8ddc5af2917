// Decodes the texts and times of ATSC A/65.
#pragma once

#include "TransportStream/Psi/Descriptors.h"

#include <optional>
#include <string>

// Nothing stands for a null text: an empty 8-bit segment, or a Huffman segment without its end character.
using AtscSegment = std::optional<std::wstring>;

struct AtscString
{
    LanguageCode language{};
    std::vector<AtscSegment> segments;
};

// Converts 8-bit text, which is never empty; gives nothing for a text that its code page rejects.
using EightBitDecoder = std::optional<std::wstring> (*)(std::string_view text);

// Leaves out segments that cannot be decoded, and everything from a string that runs past the end.
std::vector<AtscString> DecodeMultipleStringStructure(ByteSpan bytes, EightBitDecoder decodeEightBit);

// The first segment of the first string, whatever its language; an empty text when there is none.
AtscSegment FirstSegmentOf(ByteSpan multipleString, EightBitDecoder decodeEightBit);

enum class HuffmanTable
{
    Title,
    Description
};

AtscSegment DecodeHuffmanString(ByteSpan bytes, HuffmanTable table);

// A whole number of code units is followed by a NUL, which is part of the text.
std::wstring DecodeUtf16Be(ByteSpan bytes);

// Calendar time, good only for comparing with others from here: the epoch is taken in local time, without leap seconds.
std::optional<int64_t> GpsTimeToTime64(uint32_t gpsSeconds);

constexpr int64_t SecondsToTime64(uint32_t seconds)
{
    return static_cast<int32_t>(seconds);
}
