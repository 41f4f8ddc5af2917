// Which of the host's chapter marks a position belongs to.
#pragma once

#include <cstdint>
#include <span>

// The index of the latest mark not after the position, or of the earliest mark when all lie after it; of equal marks
// the first. The marks may be in any order. Negative ones have no time and do not count; -1 when none counts.
long ChapterAt(std::span<const std::int64_t> marks, std::int64_t position);
