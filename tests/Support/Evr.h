// For the tests that need the system's Enhanced Video Renderer. Their suite's name ends in "OnEvr".
#pragma once

#include <gtest/gtest.h>

namespace Support
{
bool HasWorkingEvr();
}

#define QV_REQUIRE_EVR()                                                                                               \
    if (!Support::HasWorkingEvr())                                                                                     \
    GTEST_SKIP() << "The EVR filter of a Wine older than 10 crashes on the first frame: use scripts/test --wine10"
