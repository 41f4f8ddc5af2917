// Assertions on HRESULTs.
#pragma once

#include "Platform/Com/Com.h"

#include <gmock/gmock.h>

namespace Support
{
// The parameters stand in the order in which GoogleTest's PRED_FORMAT macros pass them: first the
// source text of each argument, then the values.
testing::AssertionResult HasResult(const char* expectedText, const char* call, HRESULT expected, HRESULT actual);
testing::AssertionResult Succeeds(const char* call, HRESULT actual);
testing::AssertionResult Fails(const char* call, HRESULT actual);
} // namespace Support

// Any success code.
#define ASSERT_OK(call) ASSERT_PRED_FORMAT1(Support::Succeeds, call)
#define EXPECT_OK(call) EXPECT_PRED_FORMAT1(Support::Succeeds, call)

// Any failure code.
#define EXPECT_FAILS(call) EXPECT_PRED_FORMAT1(Support::Fails, call)

// Unlike the macros above, these tell success codes apart: a call that gives S_FALSE passes
// EXPECT_OK but not EXPECT_HR(S_OK, call).
#define ASSERT_HR(expected, call) ASSERT_PRED_FORMAT2(Support::HasResult, expected, call)
#define EXPECT_HR(expected, call) EXPECT_PRED_FORMAT2(Support::HasResult, expected, call)
