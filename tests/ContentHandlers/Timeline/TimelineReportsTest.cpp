/*
 * Checks how a timeline reacts to error reports from the editing engine. The tests send reports
 * straight into the sink that Engine().Reports() returns, then look at the lists kept by a host
 * callback, at the signals of the player and at the state of the engine. The fixture chooses the
 * handling method and registers the callback before it ends the setup. Later the method can be
 * changed by name or by number, and both ways work on the same setting.
 */
#include "ContentHandlers/Timeline/TimelineFixture.h"
#include "Public/CallbackRegistry.h"
#include "Public/Ids/EditingEngineReports.h"
#include "RuntimeLogger/Text.h"

using namespace Support;
using testing::ElementsAre;
namespace Method = QVPC::EEErrorHandlingMethod;
namespace Signal = QVPC::Signal;

namespace
{
using Handling = IQVPCSetupEditingEngineErrorHandling;

constexpr GUID kContent = {77, 0, 0, {}};
constexpr LONG kFileMissing = 4;

// Writes each error down as code|file|content|stream|text and keeps event names in a list of their
// own, so that a test can compare whole sequences at the end.
class HostCallbacks : public WithInterfaces<CUnknown, IQVPCCallbackEditingEngineError, IQVPCEditingEngineEventCallback>
{
public:
    HostCallbacks() : WithInterfaces() {}

    STDMETHODIMP OnEditingEngineError(long lCode, BSTR bstrFile, GUID content, long lStream, BSTR bstrText,
                                      long*) override
    {
        m_errors.push_back(FormatToWString(L"%d|%s|%d|%d|%s", lCode, bstrFile, content.Data1, lStream, bstrText));
        return S_OK;
    }

    STDMETHODIMP OnEditingEngineEvent(BSTR bstrEvent, BSTR, GUID, long, BSTR, BSTR* pbstrMethod) override
    {
        m_events.push_back(bstrEvent);
        // The string is both input and output: on entry it holds the method in force, which has to
        // be copied before the answer below replaces it.
        m_offeredMethod = *pbstrMethod;
        if (m_pszAnswer)
            SysReAllocString(pbstrMethod, m_pszAnswer);
        return S_OK;
    }

    std::vector<std::wstring> m_errors;
    std::vector<std::wstring> m_events;
    std::wstring m_offeredMethod;
    const wchar_t* m_pszAnswer = nullptr;
};

class TimelineReports : public TimelineFixture
{
protected:
    void OpenWith(const wchar_t* pszMethod)
    {
        ASSERT_OK(Load());
        ASSERT_OK(m_player.Setup<Handling>()->SetErrorHandlingMethod(CComBSTR(pszMethod)));
        m_lCallbackId = ValueOf(m_player.Setup<IQVPCSetupCallbackRegistry>(),
                                &IQVPCSetupCallbackRegistry::RegisterCallback, CComVariant(m_pHost->GetUnknown()));
        ASSERT_OK(m_player.EndSetup());
    }

    void Report(LONG lCode, const wchar_t* pszDescription = L"gone")
    {
        EXPECT_HR(S_OK, Engine().Reports()->OnFileStreamError(CComBSTR(L"a.avi"), 3, lCode, CComBSTR(pszDescription)));
    }

    const CComPtr<HostCallbacks> m_pHost = new HostCallbacks;
    long m_lCallbackId = 0;
};
} // namespace

TEST_F(TimelineReports, ReachBothCallbacksUntilTheyAreUnregistered)
{
    OpenWith(Method::ContinueSkip);
    EXPECT_THAT(Engine().TakeCalls(), testing::Contains("put_StreamErrorHandlingMethod(1)"));

    Report(kFileMissing);
    EXPECT_OK(Engine().Reports()->OnContentError(kContent, 12, CComBSTR(L"odd")));
    Report(0);
    ASSERT_OK(Control()->put_ReportErrorsOnly(1));
    // With errors only, code 0 is held back while code 1 still gets through. The list below
    // therefore has a single entry for code 0, the one sent before the switch.
    Report(0);
    Report(1);
    ASSERT_OK(m_player.Control<IQVPCRTCallbackRegistry>()->UnregisterCallback(m_lCallbackId));
    Report(kFileMissing);

    EXPECT_THAT(m_pHost->m_errors,
                ElementsAre(L"4|a.avi|0|3|gone", L"12||77|0|odd", L"0|a.avi|0|3|gone", L"1|a.avi|0|3|gone"));
    // Code 12 has no event name of its own, and still its event is sent, under a placeholder.
    EXPECT_THAT(m_pHost->m_events, ElementsAre(QVPC::EEEvent::FileMissing, L"<invalid event type>",
                                               QVPC::EEEvent::NoError, QVPC::EEEvent::General));
    EXPECT_EQ(m_pHost->m_offeredMethod, Method::ContinueSkip);
}

TEST_F(TimelineReports, BreakEndsPlaybackEvenWhenNoCallbackIsCalled)
{
    OpenWith(Method::Break);
    ASSERT_OK(Play());
    ASSERT_TRUE(m_player.Events().WaitFor(Signal::Play));
    m_player.Events().Clear();

    // The description is null here and the event list stays empty. With no answer from the host,
    // the method from the setup decides.
    Report(kFileMissing, nullptr);
    ASSERT_TRUE(m_player.Events().WaitFor(Signal::Complete));
    EXPECT_THAT(m_player.Events().Names(),
                testing::IsSupersetOf<std::wstring>({Signal::ErrorGeneric, Signal::ErrorUserAbort, Signal::Stop}));
    EXPECT_EQ(Engine().State(), State_Stopped);
    EXPECT_THAT(m_pHost->m_events, ElementsAre());
}

TEST_F(TimelineReports, TheEventCallbackChoosesTheMethodForOneReport)
{
    OpenWith(Method::Break);
    ASSERT_OK(Play());
    m_pHost->m_pszAnswer = Method::ContinueSkip;
    Report(kFileMissing);
    // The answer ContinueSkip held for that one report; the setting still reads Break.
    EXPECT_EQ(ValueOf(Control(), &IQVPCRTTimelineControl::get_ErrorHandlingMethod), QVPC_EE_ERROR_HANDLING_BREAK);

    ASSERT_OK(Control()->put_ErrorHandlingMethod(QVPC_EE_ERROR_HANDLING_CONTINUE_FILL_BLACK));
    m_pHost->m_pszAnswer = Method::Break;
    Report(kFileMissing);
    ASSERT_TRUE(m_player.Events().WaitFor(Signal::Complete));
    ASSERT_OK(m_player.Close());
    // Two reports but one abort: the first was skipped on the callback's answer, the second broke
    // off although the setting was to fill with black.
    EXPECT_EQ(m_player.Events().Count(Signal::ErrorUserAbort), 1U);
}

TEST_F(TimelineReports, SettingsAreTheSameByNameAndByNumber)
{
    ASSERT_OK(Load());
    const auto pHandling = m_player.Setup<Handling>();
    ASSERT_OK(m_player.EndSetup());
    EXPECT_EQ(ValueOf(pHandling, &Handling::GetErrorHandlingMethod), Method::ContinueFillBlack);

    // Each row gives the number written, then the name and the number read back. Zero is accepted
    // and turns into 2, fill black, which is also the setting after loading.
    const std::tuple<int, const wchar_t*, int> methods[] = {{1, Method::Break, 1},
                                                            {2, Method::ContinueFillBlack, 2},
                                                            {3, Method::ContinueSkip, 3},
                                                            {0, Method::ContinueFillBlack, 2}};
    for (const auto& [given, pszName, read] : methods)
    {
        ASSERT_OK(Control()->put_ErrorHandlingMethod(static_cast<QVPC_EE_ERROR_HANDLING_METHOD>(given)));
        EXPECT_EQ(ValueOf(pHandling, &Handling::GetErrorHandlingMethod), pszName);
        EXPECT_EQ(ValueOf(Control(), &IQVPCRTTimelineControl::get_ErrorHandlingMethod), read);
    }
    // An unknown name is accepted and means Break, while null is refused and changes nothing.
    ASSERT_OK(pHandling->SetErrorHandlingMethod(CComBSTR(L"Another")));
    EXPECT_HR(E_POINTER, pHandling->SetErrorHandlingMethod(nullptr));
    EXPECT_EQ(ValueOf(Control(), &IQVPCRTTimelineControl::get_ErrorHandlingMethod), QVPC_EE_ERROR_HANDLING_BREAK);

    // -1, the value of VARIANT_TRUE, reads back as 1, but 2 counts as off, so not every nonzero
    // value switches it on.
    for (const auto& [lGiven, lRead] : {std::pair{-1, 1}, {2, 0}})
    {
        ASSERT_OK(Control()->put_ReportErrorsOnly(lGiven));
        EXPECT_EQ(ValueOf(Control(), &IQVPCRTTimelineControl::get_ReportErrorsOnly), lRead);
        EXPECT_EQ(ValueOf(pHandling, &Handling::GetReportErrorsOnly), lRead == 1);
    }
}
