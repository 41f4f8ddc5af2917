#include "Foundation/Bytes/H264Stream.h"

#include "Foundation/Bytes/BitReader.h"

#include <algorithm>
#include <bitset>
#include <optional>

namespace
{
// The types of unit that may come before a stream's first slice, and the slices' own.
enum UnitType : uint32_t
{
    kSliceFirst = 1,
    kSliceLast = 5, // Of an IDR picture; 2 to 4 are partitions of a slice.
    kSupplementalInformation = 6,
    kSequenceParameters = 7,
    kPictureParameters = 8,
    kDelimiter = 9,
    kSequenceParametersExtension = 13,
    kPrefix = 14,
    kSubsetSequenceParameters = 15,
};

constexpr uint32_t kMaxSequenceParameterSets = 32;
constexpr uint32_t kMaxPictureParameterSets = 256;

// The header byte of a unit: a zero bit, whether other pictures refer to it, and its type.
struct UnitHeader
{
    bool forbidden;
    uint32_t referenceLevel;
    uint32_t type;
};

UnitHeader ReadHeader(BitReader& bits)
{
    const uint32_t header = bits.Bits(8);
    return {(header & 0x80) != 0, header >> 5 & 3, header & 0x1F};
}

// Where the next start code 00 00 01 begins at or after the offset; the size of the bytes when there is none.
size_t NextStartCode(ByteSpan bytes, size_t offset)
{
    constexpr std::byte kStartCode[] = {std::byte{0}, std::byte{0}, std::byte{1}};
    const auto from = bytes.begin() + static_cast<ptrdiff_t>(std::min(offset, bytes.size()));
    return static_cast<size_t>(std::search(from, bytes.end(), std::begin(kStartCode), std::end(kStartCode)) -
                               bytes.begin());
}

// The number of the sequence parameter set that a picture parameter set refers to; nothing for any other unit.
std::optional<uint32_t> SequenceOfPictureParameters(ByteSpan unit)
{
    BitReader bits(unit);
    const UnitHeader header = ReadHeader(bits);
    const uint32_t picture = bits.ExpGolomb();
    const uint32_t sequence = bits.ExpGolomb();
    if (!bits.Ok() || header.forbidden || header.referenceLevel == 0 || header.type != kPictureParameters ||
        picture >= kMaxPictureParameterSets || sequence >= kMaxSequenceParameterSets)
        return std::nullopt;
    return sequence;
}

// The number of a sequence parameter set of a known profile; nothing for any other unit.
std::optional<uint32_t> NumberOfSequenceParameters(ByteSpan unit)
{
    constexpr uint32_t kProfiles[] = {44, 66, 77, 83, 86, 88, 100, 110, 118, 122, 128, 244};
    BitReader bits(unit);
    const UnitHeader header = ReadHeader(bits);
    const uint32_t profile = bits.Bits(8);
    const uint32_t constraints = bits.Bits(8); // Six flags, then two bits that are zero.
    bits.Skip(8);                              // The level.
    const uint32_t number = bits.ExpGolomb();
    if (!bits.Ok() || header.forbidden || header.referenceLevel == 0 || header.type != kSequenceParameters ||
        std::ranges::find(kProfiles, profile) == std::end(kProfiles) || (constraints & 3) != 0 ||
        number >= kMaxSequenceParameterSets)
        return std::nullopt;
    return number;
}
} // namespace

bool IsH264SequenceParameterSet(ByteSpan unit)
{
    return NumberOfSequenceParameters(unit).has_value();
}

bool BeginsH264Stream(ByteSpan head)
{
    const size_t zeros =
        static_cast<size_t>(std::ranges::find_if(head, [](std::byte b) { return b != std::byte{0}; }) - head.begin());
    if (zeros < 2 || zeros == head.size() || head[zeros] != std::byte{1})
        return false;

    std::bitset<kMaxSequenceParameterSets> sequences;
    bool pictureParameters = false;
    for (size_t start = zeros + 1, end = 0; start < head.size(); start = end + 3)
    {
        end = NextStartCode(head, start);
        const ByteSpan unit = head.subspan(start, end - start);
        BitReader bits(unit);
        const UnitHeader header = ReadHeader(bits);
        if (!bits.Ok() || header.forbidden)
            return false;

        if (header.type >= kSliceFirst && header.type <= kSliceLast)
            return pictureParameters;
        switch (header.type)
        {
        case kDelimiter:
            if (start != zeros + 1)
                return false;
            break;
        case kSequenceParameters: {
            const auto number = NumberOfSequenceParameters(unit);
            if (!number)
                return false;
            sequences.set(*number);
            break;
        }
        case kPictureParameters: {
            const auto sequence = SequenceOfPictureParameters(unit);
            if (!sequence || !sequences.test(*sequence))
                return false;
            pictureParameters = true;
            break;
        }
        case kSupplementalInformation:
        case kSequenceParametersExtension:
        case kPrefix:
        case kSubsetSequenceParameters:
            break;
        default:
            return false;
        }
        if (end == head.size())
            break;
    }
    return pictureParameters;
}
