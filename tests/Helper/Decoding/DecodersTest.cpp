#include "../FakeDecoders.h"
#include "../GraphFixture.h"

#include "Helper/Decoding/DSSrchBuilderCallbacks.h"
#include "Helper/Decoding/Decoders.h"

using namespace DirectShowHelper;

namespace
{
CComPtr<IKyConfigurationCallbacks> MakeCallbacks(LONG videoFlags, LONG audioFlags,
                                                 IFilterConfigurationCallback* pCallback = nullptr)
{
    CComPtr<IKyConfigurationCallbacks> pCallbacks;
    EXPECT_OK(CDSSrchBuilderCallbacks::CreateDSSrchBuilderCallbacks(pCallback, videoFlags, audioFlags, &pCallbacks));
    return pCallbacks;
}

TEST(BuilderCallbacks, ConfigureEachVideoDecoderInItsOwnWay)
{
    const struct
    {
        CLSID clsid;
        LONG flags;
        std::string refused;
        Calls expected;
    } cases[] = {
        {CLSID_KyVideoDecoder,
         EZVD_HevcMode,
         "",
         {"SetDXVA(I4, 0)", "SetHevc(I4, 1)", "UseDefaultSubpictureDisplay()"}},
        {CLSID_KyVideoDecoderOld,
         EZVD_UseDXVA | EZVD_VideoPadding,
         "SetDXVA",
         {"SetDXVA(I4, 1)", "UseDxVA(1)", "SetHevc(I4, 0)", "UsePaddedSubpictureDisplay()"}},
        {CLSID_KyVideoDecoderHD, EZVD_UseDXVA, "UseDxVA", {"UseDxVA(1)"}},
        {CLSID_CMPEG2VidDecoderDS, EZVD_UseDXVA, "SetMpeg2", {"SetMpeg2(UI4, 1)", "SetVc1(UI4, 1)", "SetH264(UI4, 1)"}},
        {CLSID_AVIDec, EZVD_UseDXVA, "", {}},
    };
    for (const auto& test : cases)
    {
        const auto pDecoder = MakeFilter<CFakeVideoDecoder>();
        pDecoder->Refuse(test.refused);
        const auto pCallbacks = MakeCallbacks(test.flags, 0);
        EXPECT_HR(S_OK, pCallbacks->AfterFilterAdded(&test.clsid, pDecoder));
        EXPECT_EQ(pDecoder->TakeCalls(), test.expected);
        EXPECT_HR(S_OK, pCallbacks->AfterFilterAdded(&test.clsid, MakeFilter()));
    }
}

TEST(BuilderCallbacks, ConfigureOnlyTheFirstAudioDecoderAndTellTheHandlerOfAll)
{
    struct : IFilterConfigurationCallback
    {
        void OnFilterAdded(REFCLSID, IBaseFilter*) override { events += 'a'; }
        void OnFilterConnected(REFCLSID, IBaseFilter*) override { events += 'c'; }
        std::string events;
    } handler;
    const auto pCallbacks = MakeCallbacks(0, EZAD_ForceAbortOnMissingDecoderFallback, &handler);
    const auto pDecoder = MakeFilter<CFakeAudioDecoder>();

    pCallbacks->AfterFilterAdded(&CLSID_KyAudioDecoder2, pDecoder);
    EXPECT_EQ(pDecoder->TakeCalls(), Calls{});
    pCallbacks->AfterFilterAdded(&CLSID_KyAudioDecoder, pDecoder);
    EXPECT_EQ(pDecoder->TakeCalls(), Calls{"SetAbortOnMissingFallback(1)"});
    pCallbacks->AfterFilterAdded(&CLSID_KyAudioDecoder, nullptr);
    pCallbacks->AfterFilterConnected(&CLSID_KyAudioDecoder, pDecoder, nullptr);
    EXPECT_EQ(handler.events, "aaac");
}

TEST(BuilderCallbacks, EitherFlagAdmitsOnlyZoltDecoders)
{
    EXPECT_HR(S_OK, MakeCallbacks(~EZVD_ZoltDecoderOnly, ~EZAD_ZoltDecoderOnly)->BeforeFilterAdded(&CLSID_AVIDec));
    for (const auto& pCallbacks : {MakeCallbacks(EZVD_ZoltDecoderOnly, 0), MakeCallbacks(0, EZAD_ZoltDecoderOnly)})
    {
        EXPECT_HR(S_OK, pCallbacks->BeforeFilterAdded(&CLSID_KyVideoDecoderHD));
        EXPECT_HR(S_OK, pCallbacks->BeforeFilterAdded(&CLSID_KyAudioDecoder2));
        EXPECT_HR(E_FAIL, pCallbacks->BeforeFilterAdded(&CLSID_KyAudioDecoder));
        EXPECT_HR(E_FAIL, pCallbacks->BeforeFilterAdded(&CLSID_AVIDec));
    }
}

using ZoltVideoDecoder = GraphFixture;

TEST_F(ZoltVideoDecoder, AtomPrefersTheOlderVersionWhereItExists)
{
    const auto added = [&] {
        CComPtr<IBaseFilter> pFilter;
        CLSID clsid{};
        if (SUCCEEDED(AddZoltVideoDecoder(m_pGraph, 0, &pFilter)))
            pFilter->GetClassID(&clsid);
        ClearGraph(m_pGraph);
        return clsid;
    };
    EXPECT_EQ(added(), GUID_NULL);

    const ATOM atom = AddAtomW(L"QVPC.Atom.UseOldVideoDecoder..{CCC35BDD-3317-45D6-817B-FFF6535CB6B4}");
    Install(CLSID_KyVideoDecoder, MakeFilter(CLSID_KyVideoDecoder));
    EXPECT_EQ(added(), CLSID_KyVideoDecoder);
    Install(CLSID_KyVideoDecoderOld, MakeFilter(CLSID_KyVideoDecoderOld));
    EXPECT_EQ(added(), CLSID_KyVideoDecoderOld);
    DeleteAtom(atom);
    EXPECT_EQ(added(), CLSID_KyVideoDecoder);
}
} // namespace
