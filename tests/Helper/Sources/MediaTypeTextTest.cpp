#include "Helper/Sources/MediaTypeText.h"

#include "Helper/Sources/SourceLocation.h"
#include "Platform/Filters/MediaType.h"
#include "Support/Expect.h"

using namespace DirectShowHelper;

namespace
{
TEST(MediaTypeText, NormalisingDropsOnlyMimeParameters)
{
    EXPECT_EQ(NormalizeMediaType(L"audio/l16 ;rate=44100;channels=2"), L"audio/l16 ");
    EXPECT_EQ(NormalizeMediaType(L"CONTAINER.AVI{VIDEO.A;B}"), L"CONTAINER.AVI{VIDEO.A;B}");
    EXPECT_EQ(NormalizeMediaType(nullptr), L"");
}

TEST(MediaTypeText, MimeTypesMatchInAnyCaseAndByAlias)
{
    EXPECT_TRUE(MimeTypesMatch(L"audio/L16", L"audio/l16"));
    EXPECT_TRUE(MimeTypesMatch(L"audio/x-wav", L"audio/wav"));
    EXPECT_TRUE(MimeTypesMatch(nullptr, L""));
    EXPECT_FALSE(MimeTypesMatch(L"audio/wav", L"audio/aiff"));
    EXPECT_FALSE(MimeTypesMatch(L"audio/wav", nullptr));
}

TEST(MediaTypeText, MapsToTheStreamSubtype)
{
    const struct
    {
        LPCWSTR text;
        HRESULT hr;
        GUID subType = GUID_NULL;
    } cases[] = {
        {L"video/mpeg", S_OK, MEDIASUBTYPE_MPEG1System},
        {L"video/mp4; codecs=avc1", S_OK},
        {L"CONTAINER.MPEG2_TS{VIDEO.MPEG2,AUDIO.AC3}", S_OK, MEDIASUBTYPE_MPEG2_TRANSPORT},
        {L"VIDEO/MP4", E_FAIL},
        {L"image/jpeg", E_FAIL},
        {L"", E_INVALIDARG},
    };
    for (const auto& test : cases)
    {
        AM_MEDIA_TYPE* pType = nullptr;
        EXPECT_HR(test.hr, GetAMMediaTypeFromMediaType(test.text, &pType)) << test.text;
        const MediaTypePtr owner(pType);
        ASSERT_EQ(pType != nullptr, SUCCEEDED(test.hr));
        EXPECT_TRUE(!pType || (pType->majortype == MEDIATYPE_Stream && pType->subtype == test.subType)) << test.text;
    }
}

TEST(SourceLocation, RootIsADriveOrAServer)
{
    EXPECT_EQ(std::wstring(RootName(LR"(C:\Films\a.avi)")), L"C:");
    EXPECT_EQ(std::wstring(RootName(LR"(\\nas\films\a.avi)")), LR"(\\nas)");
    EXPECT_EQ(std::wstring(RootName(LR"(\Films\a.avi)")), L"");
    EXPECT_EQ(std::wstring(RootName(L"http://host/a.avi")), L"");
}
} // namespace
