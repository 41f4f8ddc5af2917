// Overlays as a host reaches them: through the DLL, on a playing clip.

#include "Public/Overlay.h"
#include "Support/Expect.h"
#include "Support/FakeMixerBitmap.h"
#include "Support/Media.h"
#include "Support/Player.h"
#include "Support/ScopedClass.h"
#include "Support/TestWindow.h"
#include "Support/Wait.h"

using namespace Support;

namespace
{
// The system's VMR-9 with the fake in place of its bitmap interface, which Wine does not implement.
class CVmr9WithFakeBitmaps : public CComObjectRootEx<CComMultiThreadModel>, public IUnknown
{
public:
    // The order matters: the fake must answer for the bitmap interface before the last entry
    // passes the remaining queries to the real renderer.
    BEGIN_COM_MAP(CVmr9WithFakeBitmaps)
        COM_INTERFACE_ENTRY(IUnknown)
        COM_INTERFACE_ENTRY_AGGREGATE(__uuidof(IVMRMixerBitmap9), m_pBitmaps)
        COM_INTERFACE_ENTRY_FUNC_BLIND(m_pVmr9->QueryInterface)
    END_COM_MAP()

    CVmr9WithFakeBitmaps(IClassFactory* pVmr9Class, IUnknown* pBitmaps) : m_pVmr9Class(pVmr9Class), m_pBitmaps(pBitmaps)
    {
    }

    // Creates the renderer as an aggregate with this object as its outer unknown. COM allows only
    // IUnknown to be asked for then, which is why m_pVmr9 has that type.
    HRESULT FinalConstruct() { return m_pVmr9Class->CreateInstance(GetUnknown(), IID_PPV_ARGS(&m_pVmr9)); }
    void FinalRelease() { m_pVmr9.Release(); }

private:
    const CComPtr<IClassFactory> m_pVmr9Class;
    const CComPtr<IUnknown> m_pBitmaps;
    CComPtr<IUnknown> m_pVmr9;
};

// The count is of 32-bit elements, one for each byte of the bitmap, not of bytes of storage.
// SafeArrayCreateVector zeroes them, and the variant owns the array.
CComVariant ZeroBytes(ULONG count)
{
    CComVariant array;
    array.vt = VT_ARRAY | VT_I4;
    array.parray = SafeArrayCreateVector(VT_I4, 0, count);
    return array;
}

// The argument refers to the fake's own record, so each check below sees the call made just before
// it.
void LayBitmapsOverAClip(const MixerBitmapCall& last)
{
    const TestWindow window;
    Player player;
    ASSERT_OK(player.Open(MediaFile(L"silent.mp4"), window.Handle()));

    CComPtr<IQVPCBitmapMixerSetup> pSetup;
    ASSERT_OK(pSetup.CoCreateInstance(CLSID_QVPCBitmapMixerSetup));
    ASSERT_OK(pSetup->put_Width(2));
    ASSERT_OK(pSetup->put_Height(2));
    ASSERT_OK(pSetup->put_DestRect({0.0f, 0.0f, 0.5f, 0.5f}));
    const auto pMixer = player.Control<IQVPCBitmapMixer>();
    // Two by two pixels at three elements each need 12, so 11 is one too few.
    ASSERT_OK(pSetup->put_BitmapData(ZeroBytes(11)));
    EXPECT_HR(E_INVALIDARG, pMixer->SetBitmap(pSetup));
    ASSERT_OK(pSetup->put_BitmapData(ZeroBytes(12)));
    // No setup is passed here: the mixer has kept the one that it refused above, and now finds its
    // data complete.
    EXPECT_OK(pMixer->UpdateBitmap(QVPCBitmapUpdate_All));
    EXPECT_EQ(DWORD{VMR9AlphaBitmap_EntireDDS | VMR9AlphaBitmap_SrcColorKey}, last.flags);
    EXPECT_THAT(last.destination, testing::FieldsAre(0.0f, 0.0f, 0.5f, 0.5f));
    EXPECT_EQ(4u, last.pixels.size());
    EXPECT_OK(pMixer->ClearBitmap());
    EXPECT_EQ(DWORD{VMR9AlphaBitmap_Disable}, last.flags);

    CComPtr<IQVPCAlphaBitmapParams> pParams;
    ASSERT_OK(pParams.CoCreateInstance(CLSID_QVPCAlphaBitmapParams));
    const HDC hdc = CreateCompatibleDC(nullptr);
    // A failed ASSERT returns from the function at once, and the context must be deleted then too.
    const ScopeExit deleteContext([&] { DeleteDC(hdc); });
    ASSERT_OK(pParams->put_Flags(QVPCAlphaBitmap_HDC));
    ASSERT_OK(pParams->put_HDC(hdc));
    const auto pAlphaBitmap = player.Control<IQVPCVideoRendererMixerBitmap>();
    EXPECT_OK(pAlphaBitmap->SetAlphaBitmap(pParams));
    // Windows handles have only 32 significant bits, even in a 64-bit process.
    EXPECT_EQ(HandleToLong(hdc), HandleToLong(last.hdc));
    ASSERT_OK(pAlphaBitmap->GetAlphaBitmapParameters(&pParams));
    COLORREF key = 0;
    ASSERT_OK(pParams->get_ColorKey(&key));
    // No step above has set a colour key, so magenta is what stands when none is given.
    EXPECT_EQ(RGB(0xFF, 0x00, 0xFF), key);

    EXPECT_TRUE(player.PlayToEnd());
}

class HostOverlay : public testing::Test
{
protected:
    void SetUp() override
    {
        // Fetched before the replacement is registered: from then on the class ID leads to the
        // replacement, which needs the real class to build on.
        CComPtr<IClassFactory> pVmr9Class;
        ASSERT_OK(
            CoGetClassObject(CLSID_VideoMixingRenderer9, CLSCTX_INPROC_SERVER, nullptr, IID_PPV_ARGS(&pVmr9Class)));
        vmr9.emplace(CLSID_VideoMixingRenderer9, [=, this]() -> CComPtr<IUnknown> {
            return Make<CVmr9WithFakeBitmaps>(pVmr9Class, pBitmaps->GetUnknown());
        });
    }

    const CComPtr<FakeMixerBitmap> pBitmaps = Make<FakeMixerBitmap>(RendererKind::Vmr9);
    // Optional because it can be made only in SetUp, once the real class object is at hand.
    std::optional<ScopedClass> vmr9;
    // Yields no object for the enhanced renderer, so that playback has to use the VMR-9.
    const ScopedClass noEvr{CLSID_EnhancedVideoRenderer, [] { return CComPtr<IUnknown>(); }};
};
} // namespace

TEST_F(HostOverlay, ReachesTheRenderersMixer)
{
    LayBitmapsOverAClip(pBitmaps->last);
}

TEST_F(HostOverlay, ReachesItFromASingleThreadedApartment)
{
    // Only the playback moves to the other apartment; the fake and the replaced classes were set
    // up outside it.
    RunInSta([this] { LayBitmapsOverAClip(pBitmaps->last); });
}
