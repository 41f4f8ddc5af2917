#include "ContentDetection/Pes.h"

using ContentDetection::StreamStarts;

// The 33-bit clock of 90 kHz wraps every 26 hours and a half; a stream may begin just after it has.
TEST(StreamStarts, CountFromTheEarliestStreamAcrossAWrapOfTheClock)
{
    constexpr uint64_t kWrap = uint64_t{1} << 33;
    const struct
    {
        std::vector<std::optional<uint64_t>> firstTimes;
        std::vector<uint64_t> starts;
    } kCases[] = {
        {{}, {}},
        {{126'000}, {0}},
        {{126'000, 171'000}, {0, 45'000}},
        {{171'000, 126'000, 126'000}, {45'000, 0, 0}},
        {{kWrap - 4'500, 40'500}, {0, 45'000}},
        {{40'500, kWrap - 4'500}, {45'000, 0}},
        // Half the clock's span apart, the second is taken as the later.
        {{0, kWrap / 2}, {0, kWrap / 2}},
        // A stream without a time stamp begins with the earliest.
        {{std::nullopt}, {0}},
        {{171'000, std::nullopt, 126'000}, {45'000, 0, 0}},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.starts, StreamStarts(test.firstTimes)) << &test - kCases;
}
