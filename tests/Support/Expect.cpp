/*
 * Turns HRESULTs into assertion results for GoogleTest: each predicate decides whether its call
 * passed, and one shared function words the failure, with the code in hexadecimal.
 */
#include "Support/Expect.h"

#include <cstdio>

namespace Support
{
namespace
{
testing::AssertionResult Judge(bool bPassed, const char* call, HRESULT actual, const char* expected)
{
    if (bPassed)
        return testing::AssertionSuccess();
    // Room for "0x", eight digits and the terminator, as in 0x80004005.
    char code[11] = {};
    std::snprintf(code, sizeof(code), "0x%08lX", actual);
    return testing::AssertionFailure() << call << " gave " << code << ", expected " << expected;
}
} // namespace

testing::AssertionResult HasResult(const char* expectedText, const char* call, HRESULT expected, HRESULT actual)
{
    // Compares the exact code: S_FALSE does not pass for S_OK.
    return Judge(actual == expected, call, actual, expectedText);
}

testing::AssertionResult Succeeds(const char* call, HRESULT actual)
{
    return Judge(SUCCEEDED(actual), call, actual, "a success");
}

testing::AssertionResult Fails(const char* call, HRESULT actual)
{
    return Judge(FAILED(actual), call, actual, "a failure");
}
} // namespace Support
