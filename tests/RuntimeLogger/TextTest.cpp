/*
 * Checks the texts that the logger makes from values, error codes, events, flags and URLs, and the
 * string class that holds one text in wide and narrow form. The text checks are tables of actual
 * and expected strings that pass through one helper. The string class is driven step by step
 * instead, because each result depends on the assignment before it.
 */
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/ErrorDescriptions.h"
#include "RuntimeLogger/StringManager.h"
#include "RuntimeLogger/ValueText.h"
#include "Support/Expect.h"

using namespace QVRuntimeLogger;

namespace
{

// All texts are made while the list is built, before the first comparison. A mismatch does not
// stop the pairs after it.
void ExpectTexts(std::initializer_list<std::pair<std::wstring, std::wstring>> actualAndExpected)
{
    for (const auto& [actual, expected] : actualAndExpected)
        EXPECT_EQ(actual, expected);
}

} // namespace

TEST(LogTexts, ValuesReadByTheirType)
{
    using Converter = DefaultStringConverter;
    // A short is shown as its bytes in memory order, so 0x1F0 reads F0 01. The wider integers are
    // shown as one number in hexadecimal and then in decimal, with the sign of their type.
    ExpectTexts({
        {Converter::ToString(-1L), L"0xFFFFFFFF / -1"},
        {Converter::ToString(0xFFFFFFFFUL), L"0xFFFFFFFF / 4294967295"},
        {Converter::ToString(1LL << 32), L"0x0000000100000000 / 4294967296"},
        {Converter::ToString(short{0x1F0}), L"F0 01"},
        {Converter::ToString(BSTR{}), L"<null>"},
        {FormatToWString(L"%s %hs %s", L"wide", "narrow", CComBSTR(L"bstr")), L"wide narrow bstr"},
    });
    EXPECT_TRUE(Converter::ToString(1.5).ends_with(L" / 1.500000"));
}

TEST(LogTexts, NumbersGetTheirNames)
{
    const IComErrorDescription& errors = CDefaultComErrorDescriptionContainer::Instance();
    // Flag words are split into names: 0x9 is 0x8 and 0x1, hence two names. WS_DISABLED brings
    // WS_EX_NOACTIVATE along because both have the value 0x08000000.
    ExpectTexts({
        {DescribeHResult(E_FAIL), HResultToText(E_FAIL) + L" (E_FAIL (Generic error))"},
        {DescribeDirectShowEvent(0x8101), L"0x00008101 / 33025 (EC_FILE_CURRENT_AUDIO_STREAM_NUM)"},
        {DescribeGuid(IID_IUnknown), L"{00000000-0000-0000-C000-000000000046}"},
        {ContentProtectionFlagsToString(0), L"Unprotected"},
        {ContentProtectionFlagsToString(0x81), L"Unknown,CSS"},
        {DiscTypeToString(300), L"BDAV"},
        {DiscTypeToString(1), L"<invalid disc type>"},
        {MediaSourceFlagsToString(0x9), L"Local | Seekable"},
        {PlaybackResultToString(0), L"Ok"},
        {WindowStyleToString(WS_CHILD | WS_DISABLED), L"WS_CHILD | WS_DISABLED | WS_EX_NOACTIVATE"},
        {errors.GetDescription(0x80040004), L"QV: Operation timed out."},
        {errors.GetDescription(E_FAIL), L""},
    });
    // System messages usually end in a line break, which would split the log line.
    EXPECT_EQ(HResultToText(E_ACCESSDENIED).find_first_of(L"\r\n"), std::wstring::npos);
}

TEST(LogTexts, UrlCredentialsAreMasked)
{
    // The credentials end at the last @ before the first slash after the scheme, so the mask
    // covers all of me:p@ss. An @ in the path stays.
    ExpectTexts({
        {MaskUrlCredentials(L"ftp://me:p@ss@host/a@b"), L"ftp://***@host/a@b"},
        {MaskUrlCredentials(L"zip:[http://a:b@one/x] and mms://c@two"), L"zip:[http://***@one/x] and mms://***@two"},
        {MaskUrlCredentials(L"http://host/me@home.wav"), L"http://host/me@home.wav"},
        {MaskUrlCredentials(L"C:\\me@home.wav"), L"C:\\me@home.wav"},
        {MaskUrlCredentials(nullptr), L""},
    });
}

TEST(StringManager, FormsFollowTheLastAssignment)
{
    // A null source keeps a null narrow form, but its BSTR is an empty text.
    CStringManager<CP_UTF8> text(nullptr);
    EXPECT_EQ(text.GetNarrowString(), nullptr);
    EXPECT_EQ(text.GetLength(), 0u);
    EXPECT_STREQ(text.ToBSTR(), L"");

    text.Format("%s%c", "\xC3\xA4", 'b');
    EXPECT_STREQ(text.ToBSTR(), L"\u00E4b");

    text.AssignWide(L"\u20AC");
    // The argument points into the object's own text, so the source must outlive the change it
    // causes.
    text.Append(text.ToBSTR());
    text.Assign(text);
    EXPECT_STREQ(text.GetNarrowString(), "\xE2\x82\xAC\xE2\x82\xAC");

    CComBSTR copy;
    ASSERT_OK(text.CopyBSTR(&copy));
    // CComBSTR frees its string, so the copy needs memory of its own.
    EXPECT_NE(copy.m_str, text.ToBSTR());
    EXPECT_STREQ(copy, L"\u20AC\u20AC");
}

TEST(StringManager, PartsOutsideTheTextAreWholeOrEmpty)
{
    // Left and Right cut a count that is too large, while Mid gives nothing: from 2 there are four
    // characters, so 5 fails. With SIZE_MAX, start plus count would wrap around to 1.
    const CStringManager<CP_ACP> text(L"abcdef");
    ExpectTexts({
        {text.Left(2).GetWideString(), L"ab"},
        {text.Right(2).GetWideString(), L"ef"},
        {text.Left(10).GetWideString(), L"abcdef"},
        {text.Right(10).GetWideString(), L"abcdef"},
        {text.Mid(2, 4).GetWideString(), L"cdef"},
        {text.Mid(2, 5).GetWideString(), L""},
        {text.Mid(2, SIZE_MAX).GetWideString(), L""},
    });
    EXPECT_TRUE(IsEqualString(nullptr, L""));
    EXPECT_FALSE(IsEqualString(L"a", L"A"));
}
