/*
 * Checks how RendererBitmapMixerSet turns one bitmap setup into calls on three kinds of renderer.
 * A test picks a fake renderer with Use, fills the shared setup through Set and reads the last
 * call that the fake recorded. The same picture is offered as a device context, a surface and an
 * array, so differences in that call come from the source, the format or the renderer. Use has to
 * come first, because it creates the fake.
 */
#include "OverlayFixture.h"

#include <thread>

using namespace Support;
using testing::FieldsAre;

namespace
{
CComVariant ToArray(const std::vector<LONG>& elements)
{
    CComVariant array;
    array.vt = VT_ARRAY | VT_I4;
    // The first index is 5, so code that assumes arrays start at 0 fails here. The variant owns
    // the array and frees it.
    array.parray = SafeArrayCreateVector(VT_I4, 5, elements.size());
    std::ranges::copy(elements, static_cast<LONG*>(array.parray->pvData));
    return array;
}

// Each element carries junk above its byte.
CComVariant PictureAsArray(int bytesPerPixel)
{
    std::vector<LONG> elements;
    for (const D3DCOLOR pixel : kPicture)
    {
        // Bytes go lowest first: 0xFFFF0080 becomes 0x5A80, 0x5A00, 0x5AFF and, at four bytes,
        // another 0x5AFF for alpha. Rows have no padding, so the four pixels give 12 elements in
        // RGB24.
        for (int i = 0; i < bytesPerPixel; ++i)
            elements.push_back(0x5A00 | (pixel >> 8 * i & 0xFF));
    }
    return ToArray(elements);
}

std::vector<D3DCOLOR> WithoutAlpha(std::vector<D3DCOLOR> pixels)
{
    for (D3DCOLOR& pixel : pixels)
        pixel &= 0x00FFFFFF;
    return pixels;
}

class BitmapMixer : public OverlayFixture
{
protected:
    void SetUp() override
    {
        ASSERT_OK(pSetup.CoCreateInstance(CLSID_QVPCBitmapMixerSetup));
        pSetup->put_Width(2);
        pSetup->put_Height(2);
        pSetup->put_ColorKey(kKey);
        pSetup->put_Alpha(0.5f);
        pSetup->put_SourceRect({0, 0, 2, 1});
        pSetup->put_DestRect({0.1f, 0.2f, 0.3f, 0.4f});
    }

    // Returns only the answer of SetBitmap. Storing the data must succeed even when it is of the
    // wrong kind, so a refusal comes from SetBitmap and not from the setup.
    HRESULT Set(DWORD source, DWORD format, const CComVariant& data)
    {
        pSetup->put_BitmapSource(source);
        pSetup->put_PixelFormat(format);
        EXPECT_OK(pSetup->put_BitmapData(data));
        return overlays.SetBitmap(pSetup);
    }

    CComVariant Picture(DWORD source, DWORD format)
    {
        const int bytesPerPixel = format == QVPCPixelFormat_RGB24 ? 3 : 4;
        if (source == QVPCBitmapSource_PixelArray)
            return PictureAsArray(bytesPerPixel);
        // RGB24 is offered as a 32-bit surface too. The variant takes its own reference before the
        // temporary pointer releases the surface.
        if (source == QVPCBitmapSource_Surface)
            return MakeSurface(format == QVPCPixelFormat_ARGB32 ? D3DFMT_A8R8G8B8 : D3DFMT_X8R8G8B8).Get();
        return HandleToLong(MakeDeviceContext(bytesPerPixel * 8));
    }

    CComPtr<IQVPCBitmapMixerSetup> pSetup;
};

class BitmapMixerOfEachSource : public BitmapMixer, public testing::WithParamInterface<QVPCBitmapSource>
{
};

INSTANTIATE_TEST_SUITE_P(Source, BitmapMixerOfEachSource,
                         testing::Values(QVPCBitmapSource_DeviceContext, QVPCBitmapSource_Surface,
                                         QVPCBitmapSource_PixelArray));

constexpr DWORD kFormats[] = {QVPCPixelFormat_RGB24, QVPCPixelFormat_RGB32, QVPCPixelFormat_ARGB32};
} // namespace

TEST_P(BitmapMixerOfEachSource, EvrGetsASurfaceWithTheKeyTurnedIntoAlpha)
{
    // The key pixel gets alpha 0 and the others 0xFF, even the half-transparent blue, since the
    // RGB formats carry no alpha. ARGB32 keeps the picture's own alpha and ignores the key.
    const std::vector<D3DCOLOR> keyed = {0x00FF0080, 0xFFFF0081, 0xFF00FF00, 0xFF0000FF};
    Use(RendererKind::Evr);
    for (const DWORD format : kFormats)
    {
        SCOPED_TRACE(format);
        ASSERT_OK(Set(GetParam(), format, Picture(GetParam(), format)));
        EXPECT_THAT(Last(), FieldsAre(MixerBitmapCall::Set, 0x2D, nullptr, testing::NotNull(), FieldsAre(0, 0, 2, 1),
                                      FieldsAre(0.1f, 0.2f, 0.3f, 0.4f), 0.5f, 0, 0,
                                      format == QVPCPixelFormat_ARGB32 ? kPicture : keyed));
    }
}

TEST_P(BitmapMixerOfEachSource, VmrsGetThePictureAndApplyTheKeyThemselves)
{
    for (const RendererKind kind : {RendererKind::Vmr7, RendererKind::Vmr9})
    {
        Use(kind);
        for (const DWORD format : kFormats)
        {
            SCOPED_TRACE(testing::Message() << "renderer " << int(kind) << ", format " << format);
            ASSERT_OK(Set(GetParam(), format, Picture(GetParam(), format)));

            const bool vmr7 = kind == RendererKind::Vmr7;
            // VMR7 gets every source through a device context, VMR9 only a device context; its
            // other sources arrive as a surface.
            const bool throughContext = vmr7 || GetParam() == QVPCBitmapSource_DeviceContext;
            // An ARGB32 surface on VMR7 is keyed as well and expects 0x2 | 0x8 = 0xA, while an
            // ARGB32 array on VMR9 expects just 0x4. The key value itself is passed on either way.
            const bool keyed = format != QVPCPixelFormat_ARGB32 || (vmr7 && GetParam() == QVPCBitmapSource_Surface);
            EXPECT_THAT(Last(), FieldsAre(MixerBitmapCall::Set, (throughContext ? 0x2 : 0x4) | (keyed ? 0x8 : 0),
                                          testing::_, testing::_, FieldsAre(0, 0, 2, 1),
                                          FieldsAre(0.1f, 0.2f, 0.3f, 0.4f), 0.5f, kKey, 0, testing::_));
            EXPECT_EQ(throughContext, Last().hdc != nullptr);
            EXPECT_EQ(WithoutAlpha(kPicture), WithoutAlpha(Last().pixels));
        }
    }
}

TEST_P(BitmapMixerOfEachSource, DataOfAnotherKindIsRefused)
{
    Use(RendererKind::Vmr9);
    EXPECT_HR(E_INVALIDARG, Set(GetParam(), QVPCPixelFormat_RGB32, L"text"));
    EXPECT_EQ(MixerBitmapCall::None, Last().method);
}

TEST_F(BitmapMixer, ShortArraysAreRefused)
{
    // An element holds one byte, so 2 x 2 pixels need 12 elements in RGB24 and 16 in ARGB32; 11
    // and 15 are one short. The empty array is refused although zero pixels need no data. In the
    // fourth case 4 * 4 * 0x10000000 wraps to 0 in 32 bits, and a check done in that width would
    // let 16 elements pass.
    const struct
    {
        DWORD format;
        DWORD width;
        DWORD height;
        size_t length;
    } cases[] = {
        {QVPCPixelFormat_RGB24, 0, 0, 0},
        {QVPCPixelFormat_RGB24, 2, 2, 11},
        {QVPCPixelFormat_ARGB32, 2, 2, 15},
        {QVPCPixelFormat_RGB32, 4, 0x10000000, 16}, // Needs 2^32 bytes.
        {7, 100, 1, 299},                           // An unknown format has no pitch, yet a row is read.
    };
    for (const RendererKind kind : {RendererKind::Vmr7, RendererKind::Evr})
    {
        Use(kind);
        for (const auto& c : cases)
        {
            pSetup->put_Width(c.width);
            pSetup->put_Height(c.height);
            EXPECT_HR(E_INVALIDARG, Set(QVPCBitmapSource_PixelArray, c.format, ToArray(std::vector<LONG>(c.length))))
                << c.length;
        }
        EXPECT_EQ(MixerBitmapCall::None, Last().method);
    }
}

TEST_F(BitmapMixer, SurfaceThatCannotBeMadeIsAFailure)
{
    Use(RendererKind::Vmr7);
    // With no rows the twelve elements are more than enough, so it is not the length that fails.
    pSetup->put_Height(0);
    EXPECT_FAILS(Set(QVPCBitmapSource_PixelArray, QVPCPixelFormat_RGB24, PictureAsArray(3)));
    EXPECT_EQ(MixerBitmapCall::None, Last().method);
}

TEST_F(BitmapMixer, UnsupportedDepthLeavesTheHostsBitmapSelected)
{
    Use(RendererKind::Evr);
    for (const auto& [depth, format] : {std::pair(1, QVPCPixelFormat_RGB32),
                                        {4, QVPCPixelFormat_RGB32},
                                        {16, QVPCPixelFormat_RGB32},
                                        {24, QVPCPixelFormat_ARGB32}})
    {
        const HDC hdc = MakeDeviceContext(depth);
        const HGDIOBJ hBitmap = GetCurrentObject(hdc, OBJ_BITMAP);
        // The handle comes as a 64-bit integer here, while Picture passes a 32-bit one. Data of a
        // wrong kind would give E_INVALIDARG instead of E_FAIL.
        EXPECT_HR(E_FAIL, Set(QVPCBitmapSource_DeviceContext, format, LONGLONG{HandleToLong(hdc)})) << depth;
        EXPECT_EQ(hBitmap, GetCurrentObject(hdc, OBJ_BITMAP));
    }
}

TEST_F(BitmapMixer, UpdatesReadTheKeptSetupUntilItIsCleared)
{
    const struct
    {
        RendererKind kind;
        DWORD alphaFlags;
        DWORD destinationFlags;
        MixerBitmapCall::Method clearMethod;
        DWORD clearFlags;
    } cases[] = {
        {RendererKind::Vmr7, 0x8, 0x8, MixerBitmapCall::Set, 0x1},
        {RendererKind::Vmr9, 0x8, 0x8, MixerBitmapCall::Set, 0x1},
        {RendererKind::Evr, 0x20, 0x8, MixerBitmapCall::Clear, 0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        SetUp();
        Use(c.kind);
        EXPECT_HR(E_NOINTERFACE, overlays.UpdateBitmap(QVPCBitmapUpdate_Alpha));
        // An unknown source is accepted and its setup kept, but nothing reaches the renderer. The
        // update value 3 is likewise accepted without a call.
        ASSERT_OK(Set(5, QVPCPixelFormat_RGB24, PictureAsArray(3)));
        EXPECT_OK(overlays.UpdateBitmap(3));
        EXPECT_EQ(MixerBitmapCall::None, Last().method);

        // These changes go to the object that the mixer holds, with no second SetBitmap, so the
        // updates below show that it reads the setup anew. The source must become a known one for
        // the full update to deliver pixels.
        pSetup->put_Alpha(0.75f);
        pSetup->put_DestRect({0.5f, 0.5f, 1.0f, 1.0f});
        pSetup->put_BitmapSource(QVPCBitmapSource_PixelArray);
        pSetup.Release(); // The mixer now has the only reference.

        ASSERT_OK(overlays.UpdateBitmap(QVPCBitmapUpdate_Alpha));
        EXPECT_THAT(std::tie(Last().method, Last().flags, Last().alpha, Last().key),
                    FieldsAre(MixerBitmapCall::Update, c.alphaFlags, 0.75f, kKey));
        ASSERT_OK(overlays.UpdateBitmap(QVPCBitmapUpdate_DestRect));
        EXPECT_EQ(c.destinationFlags, Last().flags);
        EXPECT_THAT(Last().destination, FieldsAre(0.5f, 0.5f, 1.0f, 1.0f));
        ASSERT_OK(overlays.UpdateBitmap(QVPCBitmapUpdate_All));
        EXPECT_EQ(WithoutAlpha(kPicture), WithoutAlpha(Last().pixels));

        // The VMRs are cleared by a Set with flag 0x1, the EVR by its own Clear. Afterwards an
        // update fails as it did before the first Set.
        ASSERT_OK(overlays.ClearBitmap());
        EXPECT_THAT(std::tie(Last().method, Last().flags), FieldsAre(c.clearMethod, c.clearFlags));
        EXPECT_HR(E_NOINTERFACE, overlays.UpdateBitmap(QVPCBitmapUpdate_All));
    }
}

TEST_F(BitmapMixer, HostMayCallFromOneThreadAfterAnother)
{
    Use(RendererKind::Vmr9);
    const auto set = [&] { EXPECT_OK(Set(QVPCBitmapSource_PixelArray, QVPCPixelFormat_ARGB32, PictureAsArray(4))); };
    set();
    // The join keeps the calls one after another, so the setup and the overlays are never used by
    // two threads at once.
    std::jthread(set).join();
    set();
    EXPECT_EQ(kPicture, Last().pixels);
}
