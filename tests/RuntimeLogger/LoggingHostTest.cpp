/*
 * Checks what the logging macros and helpers send to a registered host, which keeps messages,
 * records and profiles for the tests. MessagesOf runs a piece of code and returns the messages it
 * caused, and comparing them as a list makes order and absence count too. CWorker supplies
 * functions whose place, name and source text must turn up in the log.
 */
#include "RuntimeLogger/Descriptions.h"
#include "RuntimeLogger/Log.h"
#include "RuntimeLogger/LoggedMember.h"
#include "RuntimeLogger/ProcessEnvironment.h"
#include "Support/LoggingHost.h"

using namespace QVRuntimeLogger;
using namespace testing;
using Support::OnNewThread;

namespace
{

class LoggingHostExclusive : public Test, protected Support::LogCapture
{
};

// The system has no message for this code, so the log falls back to a placeholder text.
constexpr HRESULT kNoSystemText = 0xA0041234;

// The second parameter puts a comma into the call, which the macro must carry whole into its
// message.
HRESULT Forward(HRESULT hr, int)
{
    return hr;
}

} // namespace

struct CWorker
{
    static constexpr auto kLogCategory = LogCategory::Helper;
    // Counts down to the QV_LOG_WARNING below, so a line added or removed in between needs a new
    // offset.
    static constexpr long kWarningLine = __LINE__ + 3;
    // The comma and the space in the return type must not end up in the logged function name.
    static std::pair<int, int> Warn(int count)
    {
        QV_LOG_WARNING(L"%d of %s", count, std::wstring(L"three"));
        return {};
    }

    static HRESULT Work(const int* pInput, long* plResult, HRESULT hrCall)
    {
        HRESULT hr = S_OK;
        // The exit report reads hr, where the return macros leave their code. Scope objects end in
        // reverse order, so on failure the out parameter is logged before this report.
        QV_LOG_FAILURE_ON_EXIT(hr, L"context");
        QV_LOG_OUT_PARAMETER(plResult);
        QV_RETURN_IF_NULL_OUT(plResult);
        *plResult = -2;
        QV_RETURN_IF_NULL(pInput);
        QV_RETURN_IF_FALSE(*pInput > 0, E_INVALIDARG);
        QV_RETURN_IF_FAILED(Forward(hrCall, 1));
        return S_FALSE;
    }
};

TEST_F(LoggingHostExclusive, RecordCarriesItsPlaceAndThread)
{
    DWORD threadId = 0;
    const auto warn = [&] {
        threadId = GetCurrentThreadId();
        // Callers may ask for the last error after a log line, so logging must not change it.
        SetLastError(ERROR_BUSY);
        CWorker::Warn(2);
        EXPECT_EQ(GetLastError(), DWORD{ERROR_BUSY});
    };
    ASSERT_THAT(MessagesOf(warn), ElementsAre("2 of three"));

    const auto& record = m_pHost->records[0];
    EXPECT_EQ(record.severity, 2);
    EXPECT_EQ(record.category, L"ZEZOVodido");
    EXPECT_EQ(record.threadId, threadId);
    EXPECT_TRUE(record.file.ends_with(L"LoggingHostTest.cpp"));
    EXPECT_EQ(record.line, CWorker::kWarningLine);
    EXPECT_EQ(record.function, L"CWorker::Warn");
}

TEST_F(LoggingHostExclusive, ThreadThatAskedBeforeTheHostCameFormatsNothing)
{
    OnNewThread([this] {
        int evaluations = 0;
        // Asking once without a host settles the matter for this thread, even after RegisterHost.
        // The counter stays 0 only if the arguments are not evaluated at all.
        QV_LOG_INFO(L"%d", ++evaluations);
        RegisterHost();
        QV_LOG_INFO(L"%d", ++evaluations);
        QV_TRACE_METHOD(L"%d", ++evaluations);
        EXPECT_EQ(evaluations, 0);
    });
    EXPECT_THAT(m_pHost->messages, IsEmpty());
}

TEST_F(LoggingHostExclusive, FailuresAreLoggedWithTheirSourceText)
{
    const int zero = 0;
    const int one = 1;
    long result = 0;
    const auto work = [&](const int* pInput, long* plResult, HRESULT hrCall, HRESULT expected) {
        return MessagesOf([&] { EXPECT_HR(expected, CWorker::Work(pInput, plResult, hrCall)); });
    };
    const std::string out = "return with out parameter plResult = 0xFFFFFFFE / -2";
    const std::string exit = "CWorker::Work failed on exit scope (context): HRESULT 0x";

    // S_FALSE is a success, so only the out parameter is logged.
    EXPECT_THAT(work(&one, &result, S_OK, S_FALSE), ElementsAre(out));
    EXPECT_THAT(work(&one, &result, kNoSystemText, kNoSystemText),
                ElementsAre("ERROR: hr=0xA0041234 (\"A0041234 <no error message>\"), from call Forward(hrCall, 1)", out,
                            exit + "a0041234 (\"A0041234 <no error message>\")"));
    EXPECT_THAT(work(&zero, &result, S_OK, E_INVALIDARG),
                ElementsAre("ERROR: *pInput > 0 is false", out, StartsWith(exit + "80070057")));
    EXPECT_THAT(work(nullptr, &result, S_OK, E_POINTER), ElementsAre("ERROR: pointer pInput is null", out, _));
    // A null out pointer is reported at once and not at the end of the scope, so its line comes
    // first.
    EXPECT_THAT(work(&one, nullptr, S_OK, E_POINTER),
                ElementsAre("out parameter plResult pointer is NULL", "ERROR: retval pointer plResult is null", _));
}

TEST_F(LoggingHostExclusive, ScopesAndMembersReportTheirChanges)
{
    const auto body = [this] {
        // Declared first and so destroyed last, which puts its LEAVING line after the one of the
        // member.
        QV_TRACE_METHOD(L"id %d", 7);
        HRESULT hr = E_FAIL;
        QV_LOG_FAILURE_ON_EXIT(hr); // Not reported: it had failed before.
        LoggedMember<bool> member(false, L"m_b", Severity::Info, kLogCategory, this, L"COwner");
        // An equal value adds no line: construction and this assignment give a single "= false"
        // between them.
        member = false;
        member = true;
    };
    EXPECT_THAT(MessagesOf(body),
                ElementsAre("id 7", "COwner::m_b = false", "COwner::m_b = true", "COwner::m_b = true (gone)",
                            MatchesRegex("id 7 LEAVING... TIME: +\\d+\\.\\d\\d\\d\\d")));
}

TEST_F(LoggingHostExclusive, ProfilesAreReportedAtGrowingIntervals)
{
    MessagesOf([] {
        for (int pass = 0; pass < 12; ++pass)
        {
            QV_PROFILE_SCOPE(L"Stretch");
        }
    });
    const auto report = [](LONGLONG count) { return Pair(L"Stretch", count); };
    // The gap between reports grows by one each time, 1, 2, 3, 4, so the next would come at pass
    // 16 and the twelfth stays silent.
    EXPECT_THAT(m_pHost->profiles, ElementsAre(report(1), report(2), report(4), report(7), report(11)));
}

TEST_F(LoggingHostExclusive, QuestionsAndDumpsGoToTheHostOrIntoTheLog)
{
    const CallSite site = QV_CALL_SITE;
    std::vector<long> answers;
    const auto body = [&] {
        // The second asking gets the first answer again, while the third, with another text and
        // false at the end, gets a new one.
        answers = {AskDebugQuestion(Severity::Info, site, L"A?", L"Yes;No", 9, true),
                   AskDebugQuestion(Severity::Info, site, L"A?", L"Yes;No", 9, true),
                   AskDebugQuestion(Severity::Info, site, nullptr, L"Yes;No", 9, false)};
        LogWithDump(Severity::Error, site, L"Stuck", 42);
    };

    EXPECT_THAT(MessagesOf(body), ElementsAre("dump of 42: Stuck"));
    EXPECT_THAT(answers, ElementsAre(1, 1, 2));

    // Without the extras each question returns its default of 9, not the answer given before, and
    // is noted in the log instead.
    m_pHost->hasExtras = false;
    EXPECT_THAT(MessagesOf(body), ElementsAre("Cannot ask question: A?", "Cannot ask question: A?",
                                              "Cannot ask question: <null>", "Stuck <a dump could not be created>"));
    EXPECT_THAT(answers, Each(9));
}

TEST_F(LoggingHostExclusive, ValueWithoutANameIsReported)
{
    EXPECT_THAT(MessagesOf([] { DescribeDirectShowEvent(0x77); }),
                ElementsAre("Missing Description for DirectShowEventCode: 0x00000077 / 119"));
    EXPECT_EQ(m_pHost->records.at(0).category, L"LOGGER_DESCRIPTIONS");
}

TEST_F(LoggingHostExclusive, EnvironmentAndChosenModulesAreLogged)
{
    EXPECT_THAT(MessagesOf([] { LogProcessEnvironment(kLogCategory); }),
                ElementsAre(EndsWith("RuntimeLoggerTests.exe"), StartsWith("Current Working Directory: "),
                            StartsWith("Current Commandline:"), EndsWith("bit)"), HasSubstr("Architecture:   x"),
                            StartsWith("Current OS Service Pack:   "), StartsWith("Is Wow64 process:")));
    EXPECT_THAT(MessagesOf([] { LogLoadedModules(kLogCategory, false, L"kernel32.*"); }),
                ElementsAre(ContainsRegex("^Module: .*32.* .FileVersion: \\d+\\.\\d+\\.\\d+\\.\\d+  ProductVersion")));
    // The pattern is the same as above, so it is the flag alone that keeps the module out of the
    // log.
    EXPECT_THAT(MessagesOf([] { LogLoadedModules(kLogCategory, true, L"kernel32.*"); }), IsEmpty());
}
