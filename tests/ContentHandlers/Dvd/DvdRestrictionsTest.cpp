// Regions and parental levels.
#include "DvdFixture.h"

#include "Public/DvdControl.h"
#include "Public/SettingsAccessors.h"
#include "Support/LoggingHost.h"

using namespace Support;

namespace
{
class DvdRestrictions : public DvdFixture
{
protected:
    // The disc is already playing when a test alters the navigator's fields, so the answers must
    // come from the navigator at the time of the question.
    void SetUp() override { Start(); }

    CComPtr<IQVPCRTRegionCode> Regions() const { return m_player.Control<IQVPCRTRegionCode>(); }
    CComPtr<IQVPCRTParentalLevel> Parental() const { return m_player.Control<IQVPCRTParentalLevel>(); }
    bool IsCompatible() const { return ValueOf(Regions(), &IQVPCRTRegionCode::IsRegionCodeCompatible); }
};

TEST_F(DvdRestrictions, RegionsOfDiscAndDriveAreListed)
{
    // For the disc a set bit bars a region, and region n is bit n - 1. Bits 1 and 4 are clear
    // here, which gives regions 2 and 5. The two high bits are clear too but are not counted, as
    // only six regions are listed.
    m_navigator->discRegions = 0b00'101101;
    // For the drive the sense is reversed and a set bit means the region. Bit 2 gives region 3,
    // and the two high bits are again left out.
    m_navigator->driveRegions = 0b11'000100;
    EXPECT_EQ(ValueOf(Regions(), &IQVPCRTRegionCode::GetDiscRegionCodesCount), 2);
    EXPECT_EQ(ValueOf(Regions(), &IQVPCRTRegionCode::GetDiscRegionCode, 0), 2);
    EXPECT_EQ(ValueOf(Regions(), &IQVPCRTRegionCode::GetDiscRegionCode, 1), 5);
    EXPECT_EQ(ValueOf(Regions(), &IQVPCRTRegionCode::GetDriveRegionCodesCount), 1);
    EXPECT_EQ(ValueOf(Regions(), &IQVPCRTRegionCode::GetDriveRegionCode, 0), 3);
    EXPECT_EQ(ValueOf(Regions(), &IQVPCRTRegionCode::GetDriveRegionCounter), 4);
    // Indexes start at 0 and codes at 1, so index 5 is region 6.
    EXPECT_EQ(ValueOf(Regions(), &IQVPCRTRegionCode::GetRegionCode, 5), 6);

    LONG code = 0;
    // The disc has two codes, so index 2 is the first one past the end.
    EXPECT_HR(E_INVALIDARG, Regions()->GetDiscRegionCode(2, &code));
    EXPECT_HR(E_INVALIDARG, Regions()->GetDriveRegionCode(-1, &code));
    EXPECT_HR(E_INVALIDARG, Regions()->GetRegionCode(6, &code));
    // A refused call does not leave the 0 from above standing; the last one has written -1.
    EXPECT_EQ(code, -1);
}

TEST_F(DvdRestrictions, DriveRegionIsWrittenOnlyForARealChange)
{
    m_navigator->driveRegions = 0b000010;
    // The drive already has region 2, so asking for 2 succeeds without a write. This matters
    // because a drive permits only a few changes of its region.
    ASSERT_OK(Regions()->ChangeDriveRegionCode(0, 2));
    ASSERT_OK(Regions()->ChangeDriveRegionCode(2, 2));
    EXPECT_HR(E_INVALIDARG, Regions()->ChangeDriveRegionCode(2, 7));
    ASSERT_OK(Regions()->ChangeDriveRegionCode(2, 3));
    // Region 3 is bit 2, value 4. The mask is written with that bit clear and all the others set,
    // which makes 0xFFFFFFFB, the reverse of how the drive's regions are read above.
    EXPECT_EQ(m_navigator->TakeCalls(), Calls{"SetDriveRegion(" + std::to_string(0xFFFFFFFB) + ")"});
}

TEST_F(DvdRestrictions, DriveWithoutRegionPlaysOnlyWhereTheSettingAllowsIt)
{
    EXPECT_TRUE(IsCompatible());
    ASSERT_OK(m_player.Settings<IQVPCSARegionalCode>()->put_AllowAllRegionsDiscsInVirginDrives(VARIANT_FALSE));
    // Both 0 and 0xFF count as a drive without a region, so with the setting off only the drive
    // with region 2 is compatible.
    for (const auto& [drive, compatible] : {std::pair{0, false}, {0xFF, false}, {2, true}})
    {
        m_navigator->driveRegions = drive;
        EXPECT_EQ(IsCompatible(), compatible) << drive;
    }
    // The drive still has region 2 from the last round, which was compatible, so the refusal now
    // comes from the disc alone.
    m_navigator->discPlayable = FALSE;
    EXPECT_FALSE(IsCompatible());
}

TEST_F(DvdRestrictions, SystemDialogNeedsTheDirectoryOfTheDisc)
{
    const auto pFallback = m_player.Control<IQVPCRTRegionCodeFallback>();
    // The directory is longer than the 4160 characters the player asks for, so it cannot be
    // fetched whole.
    m_navigator->directory.assign(5000, L'x');
    EXPECT_HR(E_INVALIDARG, pFallback->ChangeDriveRegionCodeFallback());
    EXPECT_EQ(m_navigator->TakeCalls().back(), "GetDVDDirectory(4160)");
    m_navigator->directory.clear();
    EXPECT_HR(E_FAIL, pFallback->ChangeDriveRegionCodeFallback());
    // Neither failure may have stopped the playback on its way to the dialog.
    EXPECT_TRUE(IsPlaying());
}

TEST_F(DvdRestrictions, ParentalLevelAnswersAPendingDemandOnce)
{
    struct Case
    {
        LONG level;
        Calls calls;
        LONG readBack;
    };
    // Levels count from 0 for the caller and from 1 for the navigator, so 3 is sent as 4. The disc
    // demands 5: level 3 falls short and declines, level 4 becomes 5 and accepts. Both 7 and -1
    // mean no limit, are sent as -1 with option 2 off, and read back as -1.
    const Case cases[] = {
        {3, {"AcceptParentalLevelChange(0)", "SetOption(2, 1)", "SelectParentalLevel(4)"}, 3},
        {4, {"AcceptParentalLevelChange(1)", "SetOption(2, 1)", "SelectParentalLevel(5)"}, 4},
        {7, {"AcceptParentalLevelChange(1)", "SetOption(2, 0)", "SelectParentalLevel(-1)"}, -1},
        {-1, {"AcceptParentalLevelChange(1)", "SetOption(2, 0)", "SelectParentalLevel(-1)"}, -1},
    };
    for (const auto& [level, calls, readBack] : cases)
    {
        // An answer uses the demand up, so every round raises a new one.
        SignalsOf(EC_DVD_PARENTAL_LEVEL_CHANGE, 5);
        // The invalid level must not answer the demand. The exact list below would show a call
        // made here, or miss the answer if it were already spent.
        EXPECT_HR(E_INVALIDARG, Parental()->SelectParentalLevel(8));
        ASSERT_OK(Parental()->SelectParentalLevel(level));
        EXPECT_EQ(m_navigator->TakeCalls(), calls);
        EXPECT_EQ(ValueOf(Parental(), &IQVPCRTParentalLevel::GetPlayerParentalLevel), readBack);
    }
    EXPECT_EQ(ValueOf(Parental(), &IQVPCRTParentalLevel::GetCurrentDiscParentalLevel), 4);

    // No demand is pending any more, so the level is set without AcceptParentalLevelChange.
    ASSERT_OK(Parental()->SelectParentalLevel(0));
    EXPECT_EQ(m_navigator->TakeCalls(), (Calls{"SetOption(2, 1)", "SelectParentalLevel(1)"}));
}

TEST_F(DvdRestrictions, ParentalCountryHasTwoBytes)
{
    EXPECT_EQ(ValueOf(Parental(), &IQVPCRTParentalLevel::GetPlayerParentalCountry), L"");
    ASSERT_OK(Parental()->SelectParentalCountry(CComBSTR(L"us")));
    // The last text has two characters like a valid country, but its first one is not ASCII. After
    // all three refusals the country must still be the one set before.
    for (const wchar_t* pszCountry : {L"usa", L"", L"\u00E4t"})
        EXPECT_HR(E_FAIL, Parental()->SelectParentalCountry(CComBSTR(pszCountry)));
    EXPECT_EQ(ValueOf(Parental(), &IQVPCRTParentalLevel::GetPlayerParentalCountry), L"us");
}
// The logging host is announced to the whole machine.
class DvdRestrictionsExclusive : public DvdFixture, protected LogCapture
{
protected:
    CComPtr<IQVPCRTRegionCode> Regions() const { return m_player.Control<IQVPCRTRegionCode>(); }

    // What the call logs, each failed call as the text that it is logged with.
    std::vector<std::string> FailedCallsOf(const std::function<HRESULT(IQVPCRTRegionCode*)>& call)
    {
        const std::string marker = "), from call ";
        std::vector<std::string> calls;
        // Fetched before the capture begins, so that nothing logged by this lookup gets into the
        // list.
        const CComPtr<IQVPCRTRegionCode> pRegions = Regions();
        for (const std::string& message : MessagesOf([&] { EXPECT_FAILS(call(pRegions)); }))
        {
            // A message without the marker reports no failed call and is skipped. What follows the
            // marker up to the end of the message is the text of the call.
            if (const size_t at = message.find(marker); at != std::string::npos)
                calls.push_back(message.substr(at + marker.size()));
        }
        return calls;
    }
};

TEST_F(DvdRestrictionsExclusive, FailedRegionCallsAreLoggedWithTheirTexts)
{
    using testing::ElementsAre;
    Start();
    LONG value = 0;
    m_navigator->Refuse("GetDiscRegion", VFW_E_DVD_INVALIDDOMAIN);
    EXPECT_THAT(FailedCallsOf([&](IQVPCRTRegionCode* p) { return p->GetDiscRegionCode(0, &value); }),
                ElementsAre("pRegionControl->GetDiscRegion( &ulDiskRegion )",
                            "GetDiscRegionBitmask(&ulRegionCodeBitmask)", "GetDiscRegionCodesCount(&lCount)"));
}

TEST_F(DvdRestrictionsExclusive, MissingRegionInterfaceIsLoggedWithTheTextsOfItsLookups)
{
    using testing::ElementsAre;
    // This fixture does not start the disc in SetUp, which lets the interface be hidden before the
    // start.
    m_navigator->Hide<IDVDRegionControl>();
    Start();
    LONG value = 0;
    VARIANT_BOOL bCompatible = VARIANT_FALSE;
    EXPECT_THAT(FailedCallsOf([&](IQVPCRTRegionCode* p) { return p->GetDiscRegionCodesCount(&value); }),
                ElementsAre("FindFilterInterface2(__uuidof(IDVDRegionControl), (void**)&pRegionControl )",
                            "GetDiscRegionBitmask(&ulRegionCodeBitmask)"));
    // The code is found by way of the count, so this chain has one more entry than that of the
    // counter below. Both read the same bitmask, and only the spacing in the text tells which
    // caller logged it.
    EXPECT_THAT(FailedCallsOf([&](IQVPCRTRegionCode* p) { return p->GetDriveRegionCode(0, &value); }),
                ElementsAre("FindFilterInterface(&pRegionControl)",
                            "GetDriveRegionBitmaskAndCounter( &ulRegionCodeBitmask, &ulChangeCounter)",
                            "GetDriveRegionCodesCount(&lCount)"));
    EXPECT_THAT(FailedCallsOf([&](IQVPCRTRegionCode* p) { return p->GetDriveRegionCounter(&value); }),
                ElementsAre("FindFilterInterface(&pRegionControl)",
                            "GetDriveRegionBitmaskAndCounter(&ulRegionCodeBitmask, &ulChangeCounter)"));
    EXPECT_THAT(FailedCallsOf([&](IQVPCRTRegionCode* p) { return p->IsRegionCodeCompatible(&bCompatible); }),
                ElementsAre("FindFilterInterface(&pRegionControl)"));
    EXPECT_THAT(FailedCallsOf([&](IQVPCRTRegionCode* p) { return p->ChangeDriveRegionCode(1, 2); }),
                ElementsAre("FindFilterInterface(&pRegionControl)",
                            "GetDriveRegionBitmaskAndCounter(&ulOldBitMask,&ulCounter)"));
}
} // namespace
