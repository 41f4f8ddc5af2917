/*
 * Checks which way the engine takes for duration, position and seeking when a source filter has
 * its own seeking interface. The source claims a minute of media while the tone in the graph lasts
 * two seconds, so a result shows who gave it. The tests change the source's capabilities or break
 * it after the graph is open, and the engine must notice at the next call.
 */
#include "ContentHandlerBase/Engine/MediaSeekingFromAviSeeking.h"
#include "ContentHandlerBase/Engine/TestHandler.h"
#include "Platform/Filters/BaseFilter.h"

using namespace Support;

namespace
{
// A source with its own seeking, over a minute of media.
class CSelfSeekingSource : public WithInterfaces<CBaseFilter, IAviSeeking>
{
public:
    CSelfSeekingSource() : WithInterfaces(GUID_NULL) {}

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override { return ReturnValue(pCapabilities, m_dwCapabilities); }
    // A single asked capability that the source lacks is enough for S_FALSE.
    STDMETHODIMP CheckCapabilities(DWORD* pAsked) override { return *pAsked & ~m_dwCapabilities ? S_FALSE : S_OK; }
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override
    {
        return m_bBroken ? E_FAIL : ReturnValue(pDuration, 60 * kSecond);
    }
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override { return ReturnValue(pCurrent, m_llPosition); }
    STDMETHODIMP GetPositions(LONGLONG* pCurrent, LONGLONG*) override { return GetCurrentPosition(pCurrent); }
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD, LONGLONG*, DWORD) override
    {
        // The flags are ignored, and the position is taken as absolute.
        return m_bBroken ? E_FAIL : ReturnValue(&m_llPosition, *pCurrent);
    }
    STDMETHODIMP SetRate(double dblRate) override { return ReturnValue(&m_dblRate, dblRate); }
    STDMETHODIMP GetRate(double* pdblRate) override { return ReturnValue(pdblRate, m_dblRate); }

    // The methods from here on all refuse, so the engine has to manage without time formats, stop
    // position and preroll.
    STDMETHODIMP IsFormatSupported(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP QueryPreferredFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetTimeFormat(GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP IsUsingTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP SetTimeFormat(const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetStopPosition(LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP ConvertTimeFormat(LONGLONG*, const GUID*, LONGLONG, const GUID*) override { return E_NOTIMPL; }
    STDMETHODIMP GetAvailable(LONGLONG*, LONGLONG*) override { return E_NOTIMPL; }
    STDMETHODIMP GetPreroll(LONGLONG*) override { return E_NOTIMPL; }

    DWORD m_dwCapabilities = AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanGetDuration;
    bool m_bBroken = false;
    LONGLONG m_llPosition = 0;
    double m_dblRate = 1.0;
};

class Seeking : public EngineFixture
{
protected:
    void SetUp() override { ASSERT_OK(OpenTone(m_pSource)); }
    LONGLONG Duration() { return ValueOf(m_pHandler, &IQVPCRTSeeking::GetDuration); }
    LONGLONG Position() { return ValueOf(m_pHandler, &IQVPCRTSeeking::GetCurrentPosition); }

    const CComPtr<CSelfSeekingSource> m_pSource = new CSelfSeekingSource;
};
} // namespace

TEST_F(Seeking, GoesThroughASourcesOwnSeekingButForThePositionAtNormalSpeed)
{
    EXPECT_EQ(60 * kSecond, Duration());
    ASSERT_OK(m_pHandler->Seek(30 * kSecond, nullptr));
    EXPECT_EQ(30 * kSecond, m_pSource->m_llPosition);
    // The seek went to the source alone, so the graph, which gives the position at normal speed,
    // is still at 0.
    EXPECT_EQ(0, Position());

    EXPECT_HR(E_FAIL, m_pHandler->SetPlaybackSpeed(-16.0));
    m_pSource->m_dwCapabilities |= AM_SEEKING_CanPlayBackwards;
    EXPECT_TRUE(ValueOf(m_pHandler, &IQVPCRTPlaybackSpeed::CanFastBackward));
    ASSERT_OK(m_pHandler->SetPlaybackSpeed(-16.0));
    // Away from normal speed the source gives the position, so its 30 seconds show now.
    EXPECT_EQ(30 * kSecond, Position());
}

TEST_F(Seeking, FallsBackOnTheGraphsMediaPosition)
{
    m_pSource->m_bBroken = true;
    EXPECT_EQ(2 * kSecond, Duration());
    LONGLONG llReached = 0;
    // 1.25 seconds is within the tone's two. The multiplication comes first, as 5 / 4 alone would
    // be 1 in whole numbers.
    ASSERT_OK(m_pHandler->Seek(kSecond * 5 / 4, &llReached));
    EXPECT_EQ(kSecond * 5 / 4, llReached);
}

TEST_F(Seeking, IsRefusedWithoutADuration)
{
    m_pSource->m_dwCapabilities = AM_SEEKING_CanSeekAbsolute;
    // -1 stands for an unknown duration. The source can still seek to absolute positions, but
    // without a duration the engine refuses before it calls the source, whose position stays at 0.
    EXPECT_EQ(-1, Duration());
    EXPECT_FALSE(ValueOf(m_pHandler, &IQVPCRTSeeking::CanSeek));
    EXPECT_HR(E_FAIL, m_pHandler->Seek(kSecond, nullptr));
    EXPECT_EQ(0, m_pSource->m_llPosition);
}
