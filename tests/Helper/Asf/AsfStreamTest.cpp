#include "AsfBytes.h"

#include "Helper/Asf/AsfStreamWrapper.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/Wait.h"

using namespace AsfBytes;
using DirectShowHelper::FindAsfSendTimeOffset;

namespace
{
TEST(AsfWalk, FindsOnlyASendTimeThatNeedsRepairAndAlwaysRewinds)
{
    const Bytes header = Object(kHeader, 30, 30);
    const struct
    {
        const char* name;
        Bytes bytes;
        HRESULT hr;
        ULONGLONG offset = 0;
    } cases[] = {
        {"no optional fields", NeedingRepair(), S_OK, 122},
        {"error correction", WithFirstPacket({0x82, 0, 0, 0x01, 0x5D, 0, 0, 0, 0x80}), S_OK, 125},
        {"fields of 1, 2 and 4 bytes", WithFirstPacket({0x73, 0x5D, 1, 2, 2, 4, 4, 4, 4, 0, 0, 0, 0x80}), S_OK, 129},
        {"single payload", WithFirstPacket({0x00, 0x5D, 0, 0, 0, 0x80}), E_FAIL},
        {"ordinary send time", WithFirstPacket({0x01, 0x5D, 0xFF, 0xFF, 0xFF, 0x7F}), E_FAIL},
        {"no ASF", Object(kOther, 100, 100), E_FAIL},
        {"data object too small", header + Object(kData, 80, 49), E_FAIL},
        {"no data object", header + Object(kOther, 40, 40), E_UNEXPECTED},
        {"object of size 0", header + Object(kOther, 40, 0), E_UNEXPECTED},
        {"size that wraps back to the start", header + Object(kOther, 40, 0 - 30ULL), E_UNEXPECTED},
        {"size beyond any seek", header + Object(kOther, 40, 1ULL << 63), E_UNEXPECTED},
    };
    for (const auto& test : cases)
    {
        SCOPED_TRACE(test.name);
        const CComPtr<IStream> pStream = StreamOf(test.bytes);
        ULARGE_INTEGER offset{};
        EXPECT_HR(test.hr, FindAsfSendTimeOffset(pStream, &offset));
        EXPECT_EQ(offset.QuadPart, test.offset);

        ASSERT_OK(pStream->Seek({}, STREAM_SEEK_CUR, &offset));
        EXPECT_EQ(offset.QuadPart, 0u);
    }
}

TEST(AsfWalk, EveryTruncationFails)
{
    ULARGE_INTEGER offset{};
    for (Bytes bytes = NeedingRepair(); !bytes.empty(); bytes.pop_back())
        EXPECT_EQ(FindAsfSendTimeOffset(StreamOf(bytes), &offset) == S_OK, bytes.size() >= 126) << bytes.size();
}

TEST(AsfWalk, OrdinaryFileNeedsNoRepair)
{
    CComPtr<IStream> pFile;
    ASSERT_OK(SHCreateStreamOnFileW(Support::MediaFile(L"clip.wmv").c_str(), STGM_SHARE_DENY_NONE, &pFile));
    ULARGE_INTEGER offset{};
    EXPECT_HR(E_FAIL, FindAsfSendTimeOffset(pFile, &offset));
}

TEST(AsfWrapper, ClearsJustTheSendTimeForEveryReadCloneAndApartment)
{
    CComPtr<IStream> pInner;
    ASSERT_OK(CreateStreamOnHGlobal(nullptr, TRUE, &pInner));
    const Bytes bytes = NeedingRepair();
    ASSERT_OK(pInner->Write(bytes.data(), static_cast<ULONG>(bytes.size()), nullptr));

    const ULARGE_INTEGER offset{.QuadPart = 122};
    CComPtr<IStream> pWrapper;
    EXPECT_HR(E_UNEXPECTED, CreateAsfStreamWrapper(pInner, &offset, &pWrapper));
    ASSERT_OK(pInner->Seek({}, STREAM_SEEK_SET, nullptr));
    ASSERT_OK(CreateAsfStreamWrapper(pInner, &offset, &pWrapper));

    const Bytes repaired{0x01, 0x5D, 0, 0, 0, 0, 0xAA, 0xBB};
    EXPECT_EQ(ReadAt(pWrapper, 120, 100), repaired);
    EXPECT_EQ(ReadAt(pWrapper, 121, 2), (Bytes{0x5D, 0}));
    EXPECT_EQ(ReadAt(pWrapper, 125, 2), (Bytes{0, 0xAA}));
    EXPECT_EQ(ReadAt(pWrapper, 0, 122), ReadAt(pInner, 0, 122));
    Support::RunInSta([&] { EXPECT_EQ(ReadAt(pWrapper, 120, 8), repaired); });

    CComPtr<IStream> pClone;
    ASSERT_OK(pWrapper->Clone(&pClone));
    EXPECT_EQ(ReadAt(pClone, 120, 8), repaired);
}
} // namespace
