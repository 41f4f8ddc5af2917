/*
 * Drives the closed caption control of a video handler against a recording decoder. The fixture
 * opens the handler with the decoder and then asks the handler for the control, so what the
 * control passes on can be checked in the decoder's log and fields. In the other direction, a test
 * calls the decoder's stored callback and reads the signals that reach the event queue. That test
 * also takes the handler away while the control is still held.
 */
#include "Public/ClosedCaptionControl.h"
#include "Support/RecordingCaptionDecoder.h"
#include "VideoFixture.h"

using namespace Support;
using testing::ElementsAre;
using Control = IQVPCRTClosedCaptionControl;

namespace
{
class ClosedCaptions : public VideoFixture
{
protected:
    void SetUp() override
    {
        // Id 2 appears twice, and 1 and 64 stand behind other ids, so the tests cover both
        // reordering and duplicates.
        m_pCaptions->serviceIds = {5, 64, 2, 1, 2};
        m_pCaptions->currentServiceId = 2;
        ASSERT_OK(OpenWith(m_pCaptions));
        CComPtr<IUnknown> pUnknown;
        ASSERT_OK(m_pHandler->CreateClosedCaptionControl(&pUnknown));
        ASSERT_OK(pUnknown.QueryInterface(&m_pControl));
    }

    const CComPtr<CRecordingCaptionDecoder> m_pCaptions = new CRecordingCaptionDecoder;
    CComPtr<Control> m_pControl;
};

BYTE* BytesOf(LOGFONTW& font)
{
    return reinterpret_cast<BYTE*>(&font);
}
} // namespace

TEST_F(ClosedCaptions, ListsTheTwoLeadingServicesFirstAndSelectsByIndex)
{
    std::vector<long> ids;
    for (long index = 0; index < ValueOf(m_pControl, &Control::GetServiceCount); ++index)
        ids.push_back(ValueOf(m_pControl, &Control::GetServiceId, index));
    EXPECT_THAT(ids, ElementsAre(1, 64, 5, 2, 2));
    // The name follows the decoder's own order, where id 1 is at position 3. The current id 2 is
    // reported as index 4, the last of its two places in the list.
    EXPECT_EQ(L"Service 3", ValueOf(m_pControl, &Control::GetServiceName, 0));
    EXPECT_EQ(4, ValueOf(m_pControl, &Control::GetCurrentService));

    EXPECT_OK(m_pControl->SetCurrentService(1));
    EXPECT_HR(E_INVALIDARG, m_pControl->SetCurrentService(5));
    EXPECT_HR(E_INVALIDARG, m_pControl->SetCurrentService(-1));
    m_pCaptions->Refuse("SetCurrentService");
    EXPECT_HR(E_FAIL, m_pControl->SetCurrentService(2));
    // Indexes 5 and -1 were turned down before the decoder saw them. The refused call is in the
    // log, yet the current index stays 1.
    EXPECT_THAT(m_pCaptions->TakeCalls(), ElementsAre("SetCurrentService(64)", "SetCurrentService(5)"));
    EXPECT_EQ(1, ValueOf(m_pControl, &Control::GetCurrentService));
}

TEST_F(ClosedCaptions, FontHeightsFallIntoThreeSizesAndNamesStayInBounds)
{
    LOGFONTW font{};
    // Fills the array without a terminator, so that reading the name must stop at the array's end.
    std::ranges::fill(font.lfFaceName, L'x');
    // Height counts by magnitude: 10 gives 8, 11 to 15 give 14, and 16 upwards gives 20. LONG_MIN
    // has no positive counterpart in a LONG, which makes it the edge case for taking the
    // magnitude.
    const std::pair<LONG, LONG> heights[] = {{10, 8}, {11, 14}, {-12, 14}, {15, 14}, {16, 20}, {LONG_MIN, 20}};
    for (const auto& [given, reported] : heights)
    {
        font.lfHeight = given;
        ASSERT_OK(m_pControl->SetFont(sizeof(font), BytesOf(font)));
        EXPECT_EQ(std::wstring(32, L'x'), m_pCaptions->faceName);

        LOGFONTW answer{};
        answer.lfWeight = FW_BOLD;
        ASSERT_OK(m_pControl->GetFont(sizeof(answer), BytesOf(answer)));
        EXPECT_EQ(reported, answer.lfHeight) << given;
        EXPECT_EQ(std::wstring(31, L'x'), answer.lfFaceName);
        EXPECT_EQ(FW_BOLD, answer.lfWeight);
    }
    // LOGFONTW takes 92 bytes; one byte fewer or more is refused.
    EXPECT_HR(E_INVALIDARG, m_pControl->SetFont(91, BytesOf(font)));
    EXPECT_HR(E_INVALIDARG, m_pControl->GetFont(93, BytesOf(font)));
}

TEST_F(ClosedCaptions, ColourAndOpacityGoSeparateWays)
{
    EXPECT_OK(m_pControl->SetCaptionColor(0x123456, 1.0));
    EXPECT_OK(m_pControl->SetCaptionOpacity(7, 0.5));
    EXPECT_HR(E_INVALIDARG, m_pControl->SetCaptionColor(1, 1.5));
    EXPECT_HR(E_INVALIDARG, m_pControl->SetCaptionColor(-1, 1.0));
    EXPECT_HR(E_INVALIDARG, m_pControl->SetCaptionOpacity(0, -0.1));

    long color = -1;
    double opacity = -1;
    ASSERT_OK(m_pControl->GetCaptionColor(&color, &opacity));
    EXPECT_EQ(std::pair(0x123456L, 0.0), std::pair(color, opacity));
    ASSERT_OK(m_pControl->GetCaptionOpacity(&color, &opacity));
    // 0.5 * 255 is 127.5, cut to 127, so the opacity reads back slightly below the one given. The
    // colour 7 passed with it is dropped.
    EXPECT_EQ(std::pair(0L, 127 / 255.0), std::pair(color, opacity));
}

TEST_F(ClosedCaptions, ChangesAreSignalledUntilTheHandlerIsGone)
{
    ASSERT_TRUE(m_pCaptions->pCallback);
    EXPECT_OK(m_pCaptions->pCallback->OnServicesChanged(0, 0));
    EXPECT_OK(m_pCaptions->pCallback->OnCurrentServiceChanged(0, 0));
    EXPECT_THAT(TakeSignals(), ElementsAre(QVPC::Signal::ClosedCaption, QVPC::Signal::ClosedCaption));

    ASSERT_OK(m_pHandler->Shutdown());
    // Attaches the queue again, so that an empty result means no signal was raised, not that there
    // was no queue to take it.
    ASSERT_OK(m_pHandler->SetEventQueue(m_pQueue, nullptr));
    EXPECT_OK(m_pCaptions->pCallback->OnServicesChanged(0, 0));
    EXPECT_THAT(TakeSignals(), ElementsAre());

    CComPtr<IUnknown> pLateControl;
    EXPECT_FAILS(m_pHandler->CreateClosedCaptionControl(&pLateControl));
    m_pHandler.Release();
    EXPECT_OK(m_pControl->SetDisplayState(VARIANT_FALSE));
    EXPECT_FALSE(ValueOf(m_pControl, &Control::GetDisplayState));
}
