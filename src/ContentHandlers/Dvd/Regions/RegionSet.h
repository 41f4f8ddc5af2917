// A set of DVD regions. Their codes are the numbers 1 to 6, and region n is bit n - 1 of a mask.
#pragma once

#include <bit>
#include <cstdint>
#include <optional>

inline constexpr long MAX_DVD_REGIONS_NUM = 6;

constexpr bool IsRegionCode(long lCode)
{
    return lCode >= 1 && lCode <= MAX_DVD_REGIONS_NUM;
}

class RegionSet
{
public:
    static constexpr RegionSet OfSetBits(std::uint32_t mask) { return RegionSet(mask); }
    static constexpr RegionSet OfClearBits(std::uint32_t mask) { return RegionSet(~mask); }
    constexpr std::uint32_t AsClearBits() const { return ~m_bits; }

    constexpr long Count() const { return std::popcount(m_bits); }

    // In rising order.
    constexpr std::optional<long> CodeAt(long lIndex) const
    {
        for (long lCode = 1; lCode <= MAX_DVD_REGIONS_NUM; ++lCode)
        {
            if ((m_bits & BitOf(lCode)) && lIndex-- == 0)
                return lCode;
        }
        return std::nullopt;
    }

    // A number that is no region code changes nothing.
    constexpr RegionSet With(long lCode) const { return RegionSet(m_bits | BitOf(lCode)); }
    constexpr RegionSet Without(long lCode) const { return RegionSet(m_bits & ~BitOf(lCode)); }

    bool operator==(const RegionSet&) const = default;

private:
    constexpr explicit RegionSet(std::uint32_t bits) : m_bits(bits & ((1u << MAX_DVD_REGIONS_NUM) - 1)) {}
    static constexpr std::uint32_t BitOf(long lCode) { return IsRegionCode(lCode) ? 1u << (lCode - 1) : 0; }

    std::uint32_t m_bits;
};
