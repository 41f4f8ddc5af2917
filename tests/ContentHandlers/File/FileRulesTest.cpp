/*
 * Checks two rules for files: which chapter holds a position, and which flags follow from the
 * container, the stream types and a switch.
 */
#include "ContentHandlers/File/ChapterMarks.h"
#include "ContentHandlers/File/FileVideoFlags.h"

#include <gtest/gtest.h>

TEST(ChapterMarks, APositionBelongsToTheLatestMarkBeforeIt)
{
    const struct
    {
        std::vector<int64_t> marks;
        int64_t position;
        // An index into marks as given, unsorted: with 20, -1, 10, position 5 gets 2, the earliest
        // mark, since -1 counts as none.
        long expected;
    } cases[] = {
        {{0, 10, 20}, 5, 0},  {{0, 10, 20}, 10, 1}, {{0, 10, 20}, 30, 2}, {{20, 0, 10}, 15, 2},
        {{20, -1, 10}, 5, 2}, {{10, 10}, 12, 0},    {{-1}, 5, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ChapterAt(c.marks, c.position), c.expected) << testing::PrintToString(c.marks) << c.position;
}

TEST(FileVideoFlags, FollowTheContainerAndTheStreams)
{
    EXPECT_EQ(FileVideoFlags({L"CONTAINER.ASF", {L"VIDEO.WMV"}}, false), 0x1);
    EXPECT_EQ(FileVideoFlags({L"CONTAINER.AVI", {L"VIDEO.DV"}}, false), 0x821);
    EXPECT_EQ(FileVideoFlags({L"CONTAINER.MPEG4", {L"AUDIO.AAC", L"SLIDESHOW.JPEG"}}, true), 0x445);
    EXPECT_EQ(FileVideoFlags({L"CONTAINER.MPEG4", {L"VIDEO.MPEGH_H265"}}, false), 0x2041);
}
