#include "ContentHandlers/File/ChapterMarks.h"

long ChapterAt(std::span<const std::int64_t> marks, std::int64_t position)
{
    long lLatestPassed = -1;
    long lEarliest = -1;
    for (long lIndex = 0; lIndex < std::ssize(marks); ++lIndex)
    {
        const std::int64_t mark = marks[lIndex];
        if (mark < 0)
            continue;
        if (lEarliest < 0 || mark < marks[lEarliest])
            lEarliest = lIndex;
        if (mark <= position && (lLatestPassed < 0 || mark > marks[lLatestPassed]))
            lLatestPassed = lIndex;
    }
    return lLatestPassed >= 0 ? lLatestPassed : lEarliest;
}
