#include "Helper/Devices/DeviceLists.h"
#include "Helper/Devices/Direct3DHelper.h"
#include "Helper/Devices/DirectSoundHelper.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/Player.h"
#include "Support/ScopedClass.h"

#include <dsound.h>

namespace
{
TEST(Direct3D, HostAtomLeavesOnlyThePlainObject)
{
    CComPtr<IDirect3D9Ex> pExtended;
    EXPECT_OK(Direct3DHelper::Direct3DCreate9Ex(&pExtended));

    const ATOM atom = AddAtomW(L"{7320472A-1C49-417c-B174-EB555B5FEFAE}");
    const ScopeExit deleteAtom([&] { DeleteAtom(atom); });
    CComPtr<IDirect3D9> pPlain;
    EXPECT_HR(E_FAIL, Direct3DHelper::Direct3DCreate9Ex(&pExtended));
    EXPECT_FALSE(pExtended);
    EXPECT_OK(Direct3DHelper::Direct3DCreate9(&pPlain));
}

TEST(Direct3D, FindsTheAdapterOfAMonitor)
{
    CComPtr<IDirect3D9> pDirect3D;
    ASSERT_OK(Direct3DHelper::Direct3DCreate9(&pDirect3D));
    const HMONITOR hPrimary = MonitorFromPoint({}, MONITOR_DEFAULTTOPRIMARY);

    UINT adapter = 7;
    EXPECT_OK(Direct3DHelper::FindAdapterForMonitor(pDirect3D, hPrimary, &adapter));
    EXPECT_EQ(adapter, UINT{D3DADAPTER_DEFAULT});
    EXPECT_OK(Direct3DHelper::FindAdapterForMonitor(pDirect3D, reinterpret_cast<HMONITOR>(0x7777), &adapter));
    EXPECT_EQ(adapter, 0xFFFFFFFFu);
    EXPECT_HR(E_INVALIDARG, Direct3DHelper::FindAdapterForMonitor(pDirect3D, nullptr, &adapter));
    EXPECT_EQ(adapter, 0u);
}

TEST(DirectSound, SpeakersAreReadFromTheDeviceOrAreZero)
{
    const CDirectSoundHelper helper;
    EXPECT_EQ(helper.GetSpeakerConfig(GUID_NULL).Configuration, DWORD{DSSPEAKER_STEREO});

    const CDirectSoundHelper::SpeakerConfig missing = helper.GetSpeakerConfig(IID_IPin);
    EXPECT_EQ(missing.Configuration, 0u);
    EXPECT_EQ(missing.Geometry, 0u);
}

// The first opens of the process, in the component and in the companion, find no device enumerator: the lists are not
// filled, and the next open, with the enumerator back, fills them for both.
TEST(DeviceLists, AFillThatFailedCountsForNothingAndTheNextOpenFillsThem)
{
    {
        const Support::ScopedClass refused(CLSID_SystemDeviceEnum, [] { return CComPtr<IUnknown>(); });
        Support::Player().Open(Support::MediaFile(L"tone.wav"));
        EXPECT_FALSE(DirectShowHelper::AreDeviceListsFilled());
    }
    EXPECT_OK(Support::Player().Open(Support::MediaFile(L"tone.wav")));
    EXPECT_TRUE(DirectShowHelper::AreDeviceListsFilled());
}
} // namespace
