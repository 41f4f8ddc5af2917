#include "OverlayFixture.h"

using namespace Support;
using testing::FieldsAre;

namespace
{
class AlphaBitmap : public OverlayFixture
{
protected:
    void SetUp() override { ASSERT_OK(pParams.CoCreateInstance(CLSID_QVPCAlphaBitmapParams)); }

    CComPtr<IQVPCAlphaBitmapParams> pParams;
};

AlphaBitmapRecord ValuesOf(IQVPCAlphaBitmapParams* pParams)
{
    AlphaBitmapRecord record;
    EXPECT_OK(record.ReadFrom(pParams));
    return record;
}
} // namespace

TEST_F(AlphaBitmap, NewParametersAreEmptyButForAMagentaKey)
{
    EXPECT_THAT(ValuesOf(pParams), FieldsAre(0, nullptr, testing::IsFalse(), FieldsAre(0, 0, 0, 0),
                                             FieldsAre(0, 0, 0, 0), 0.0f, 0x00FF00FF, 0));
    EXPECT_HR(E_POINTER, pParams->get_Alpha(nullptr));
}

TEST_F(AlphaBitmap, ReachesEachRendererWithItsOwnFlagsAndReadsBack)
{
    const HDC hdc = MakeDeviceContext();
    pParams->put_Flags(0x7F);
    pParams->put_HDC(hdc);
    pParams->put_SourceRect({1, 2, 3, 4});
    pParams->put_DestRect({0.1f, 0.2f, 0.3f, 0.4f});
    pParams->put_Alpha(0.5f);
    pParams->put_ColorKey(kKey);
    pParams->put_FilterMode(2);

    const struct
    {
        RendererKind kind;
        DWORD sentFlags;
        DWORD readFlags;
        HDC readHdc;
        DWORD filterMode;
        HRESULT cleared;
    } cases[] = {
        {RendererKind::Vmr7, 0x1E, 0x0F, hdc, 0, E_NOTIMPL},
        {RendererKind::Vmr9, 0x3E, 0x4F, hdc, 2, E_NOTIMPL},
        {RendererKind::Evr, 0x3F, 0x7E, nullptr, 2, S_OK},
    };
    const auto source = FieldsAre(1, 2, 3, 4);
    const auto destination = FieldsAre(0.1f, 0.2f, 0.3f, 0.4f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE(&c - cases);
        Use(c.kind);
        ASSERT_OK(overlays.SetAlphaBitmap(pParams));
        EXPECT_THAT(Last(), FieldsAre(MixerBitmapCall::Set, c.sentFlags, hdc, nullptr, source, destination, 0.5f, kKey,
                                      c.filterMode, testing::_));

        CComPtr<IQVPCAlphaBitmapParams> pRead;
        ASSERT_OK(overlays.GetAlphaBitmapParameters(&pRead));
        EXPECT_THAT(ValuesOf(pRead), FieldsAre(c.readFlags, c.readHdc, testing::IsFalse(), source, destination, 0.5f,
                                               kKey, c.filterMode));

        ASSERT_OK(overlays.UpdateAlphaBitmapParameters(pParams));
        EXPECT_EQ(MixerBitmapCall::Update, Last().method);
        EXPECT_EQ(c.sentFlags, Last().flags);
        EXPECT_HR(E_POINTER, overlays.SetAlphaBitmap(nullptr));
        EXPECT_HR(c.cleared, overlays.ClearAlphaBitmap());
    }
}

TEST_F(AlphaBitmap, BitmapObjectGoesToTheRendererAsASurface)
{
    const CComPtr<IDirect3DSurface9> pSurface = MakeSurface(D3DFMT_A8R8G8B8);
    pParams->put_Bitmap(pSurface);
    for (const RendererKind kind : {RendererKind::Evr, RendererKind::Vmr9})
    {
        Use(kind);
        ASSERT_OK(overlays.SetAlphaBitmap(pParams));
        EXPECT_EQ(pSurface.p, Last().surface);
    }
    CComPtr<IQVPCAlphaBitmapParams> pRead;
    ASSERT_OK(overlays.GetAlphaBitmapParameters(&pRead));
    EXPECT_TRUE(ValuesOf(pRead).pBitmap.IsEqualObject(pSurface));

    // Only the VMR9 is spared an object that is no surface.
    pParams->put_Bitmap(pRead);
    for (const RendererKind kind : {RendererKind::Vmr7, RendererKind::Vmr9, RendererKind::Evr})
    {
        Use(kind);
        EXPECT_HR(kind == RendererKind::Vmr9 ? E_NOINTERFACE : S_OK, overlays.SetAlphaBitmap(pParams));
        EXPECT_EQ(kind == RendererKind::Vmr9 ? MixerBitmapCall::None : MixerBitmapCall::Set, Last().method);
    }
}

TEST_F(AlphaBitmap, NeedsARendererThatMixesBitmaps)
{
    EXPECT_HR(E_NOINTERFACE, overlays.SetAlphaBitmap(pParams));

    // Only a filter with other services.
    Use(RendererKind::Vmr7);
    overlays.SetInterfaceCache([&](REFIID iid, void** ppv) {
        return iid == __uuidof(IMFGetService) ? pRenderer->QueryInterface(iid, ppv) : E_NOINTERFACE;
    });
    EXPECT_HR(E_NOINTERFACE, overlays.SetAlphaBitmap(pParams));
    EXPECT_HR(E_NOINTERFACE, overlays.ClearBitmap());

    Use(RendererKind::Evr);
    ASSERT_OK(overlays.SetAlphaBitmap(pParams));
    overlays.SetInterfaceCache(nullptr);
    EXPECT_HR(E_NOINTERFACE, overlays.ClearAlphaBitmap());
}
