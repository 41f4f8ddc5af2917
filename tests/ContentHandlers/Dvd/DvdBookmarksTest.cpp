/*
 * Saves a bookmark from a DVD playing title 2 and gives it back whole, cut short and altered. The
 * setup serializes through the player into a memory stream and keeps the bytes. The tests pass
 * those bytes, or edited copies, to Restore and compare the result codes. The calls recorded by
 * the fake navigator then show whether a state reached it.
 */
#include "DvdFixture.h"

#include "Public/DvdControl.h"
#include "Support/TestStream.h"

using namespace Support;

namespace
{
using Bytes = std::vector<std::byte>;

// The bookmark holds a 4-byte length, the handler id, an 8-byte media id, a 16-byte class id and
// the state. The id has 98 characters and a terminator, 198 bytes, so the offsets are 4 + 198 =
// 202, 202 + 8 = 210 and 210 + 16 = 226.
constexpr size_t kMediaIdOffset = 202;
constexpr size_t kStateClassOffset = 210;
constexpr size_t kStateOffset = 226;

class DvdBookmarks : public DvdFixture
{
protected:
    void SetUp() override
    {
        // Set before playback starts, so that the saved state holds title 2.
        m_navigator->location.TitleNum = 2;
        Start();
        CComPtr<IStream> pStream;
        ASSERT_OK(CreateStreamOnHGlobal(nullptr, TRUE, &pStream));
        ASSERT_OK(Bookmarks()->BookmarkSerializeToStream(pStream));

        ULONG size = 0;
        // Writing left the position at the end of the stream, where a read would give nothing.
        ASSERT_OK(pStream->Seek({}, STREAM_SEEK_SET, nullptr));
        // The buffer is larger than the bookmark; the count that was read gives the real size.
        ASSERT_OK(pStream->Read(m_bookmark.data(), m_bookmark.size(), &size));
        m_bookmark.resize(size);
    }

    CComPtr<IQVPCRTBookmark> Bookmarks() const { return m_player.Control<IQVPCRTBookmark>(); }
    HRESULT Restore(const Bytes& bytes) { return Bookmarks()->BookmarkUnserializeFromStream(Make<TestStream>(bytes)); }

    Bytes m_bookmark = Bytes(1000);
    const ScopedClass m_stateClass{FakeDvdState::kClass,
                                   [] { return CComPtr<IUnknown>(Make<FakeDvdState>()->GetUnknown()); }};
};

TEST_F(DvdBookmarks, RestoreThePlaceOnTheSameDiscOnly)
{
    const std::wstring id = L"{0EEEE0AE-0126-47BD-B53F-CB0A77D7D5E1}_"
                            L"QVPC.SourceType.DVD..{4B4113EC-4603-4b89-BE65-F2DD971D15ED}";
    EXPECT_EQ(ValueOf(Bookmarks(), &IQVPCRTBookmark::GetBookmarkHandlerID), id);
    EXPECT_EQ(ValueOf(Bookmarks(), &IQVPCRTBookmark::GetBookmarkMediaID), L"FF");
    ASSERT_EQ(m_bookmark.size(), kStateOffset + 4);
    EXPECT_EQ(std::memcmp(&m_bookmark[0], "\x62\0\0\0", 4), 0);
    EXPECT_EQ(std::memcmp(&m_bookmark[4], id.c_str(), 198), 0);
    EXPECT_EQ(std::memcmp(&m_bookmark[kMediaIdOffset], "\xFF\0\0\0\0\0\0\0", 8), 0);

    // Moving to title 1 first means that the 2 in SetState can come only from the bookmark. The
    // second disc id has the same low 32 bits as the first, 0xFF, so it is refused only if all 64
    // bits are compared.
    m_navigator->location.TitleNum = 1;
    ASSERT_OK(Restore(m_bookmark));
    m_navigator->discId = 0x1'0000'00FF;
    EXPECT_HR(E_INVALIDARG, Restore(m_bookmark));
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"SetState(2, 4)"});
}

TEST_F(DvdBookmarks, CutShortAreRefused)
{
    // Sizes up to 225 end before the state. Sizes 226 to 229 end within its four bytes, and there
    // the error differs.
    for (size_t size = 0; size < m_bookmark.size(); ++size)
    {
        EXPECT_HR(size < kStateOffset ? E_UNEXPECTED : STG_E_READFAULT,
                  Restore({m_bookmark.begin(), m_bookmark.begin() + size}))
            << size;
    }
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{});
}

TEST_F(DvdBookmarks, AlteredAreRefusedAndCreateNoOtherClass)
{
    CLSID otherClass = FakeDvdState::kClass;
    // Flips the same bit as the last case below: the first byte of a stored CLSID is the low byte
    // of Data1. The altered bookmark thus names exactly this class.
    otherClass.Data1 ^= 1;
    const ScopedClass other(otherClass, [] {
        ADD_FAILURE() << "The bookmark chose the class";
        return CComPtr<IUnknown>();
    });

    const std::pair<size_t, HRESULT> cases[] = {
        {1, E_UNEXPECTED},                  // The length becomes 354.
        {10, E_INVALIDARG},                 // Another handler.
        {kMediaIdOffset - 2, E_INVALIDARG}, // No terminator.
        {kMediaIdOffset + 7, E_INVALIDARG},
        {kStateClassOffset, E_INVALIDARG},
    };
    for (const auto& [offset, hr] : cases)
    {
        Bytes altered = m_bookmark;
        altered[offset] ^= std::byte{1};
        EXPECT_HR(hr, Restore(altered)) << offset;
    }
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{});
}
} // namespace
