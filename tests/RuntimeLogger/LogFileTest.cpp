/*
 * Runs the file sink with a log path stored in the registry, from several threads, with two sinks
 * on one file and with unusable values, and reads the file back line by line. The value must be
 * set first, since a sink takes it up when it is constructed.
 */
#include "Outside/KyMetaData.h"
#include "RuntimeLogger/LogToFile.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/ScopedRegistryRoot.h"

#include <fstream>
#include <thread>

using namespace testing;
using QVRuntimeLogger::CLogToFile;

namespace
{

class LogFile : public Test
{
protected:
    // The count decides how much of the path is stored: size() + 1 includes the terminator, size()
    // leaves it out and 0 gives an empty value.
    void SetLogFile(DWORD type, size_t characters)
    {
        ASSERT_TRUE(m_registry.Set(L"SOFTWARE\\Zolt\\QVRuntimeLogger", L"LogFile", type, m_path.c_str(),
                                   characters * sizeof(wchar_t)));
    }

    std::vector<std::string> Lines() const
    {
        std::vector<std::string> lines;
        std::ifstream file{std::filesystem::path(m_path)};
        for (std::string line; std::getline(file, line);)
            lines.push_back(line);
        return lines;
    }

    const std::wstring m_path = Support::TempDir() / L"runtime.log";
    const Support::ScopedRegistryRoot m_registry{HKEY_LOCAL_MACHINE};
};

} // namespace

TEST_F(LogFile, LinesOfManyThreadsOfALoadedLibraryComeOutWhole)
{
    constexpr size_t kThreads = 4;
    constexpr size_t kCalls = 100;
    SetLogFile(REG_SZ, m_path.size() + 1);
    const CDynamicLibrary library(L"KyMetaData.dll", CDynamicLibrary::Search::ApplicationAndSystem);
    ASSERT_TRUE(library);
    KyMetaData::IMetaDataHandler* pHandler = library.Find<decltype(GetMetaDataHandler2)>("GetMetaDataHandler2")();

    std::vector<std::jthread> threads(kThreads);
    for (std::jthread& thread : threads)
    {
        thread = std::jthread([&] {
            // The null target makes each call log one line, 400 in all.
            for (size_t call = 0; call < kCalls; ++call)
                pHandler->ExtractMetaData(nullptr, nullptr, nullptr);
        });
    }
    // Destroying a jthread joins it, so the file is complete before it is read.
    threads.clear();

    EXPECT_THAT(Lines(), AllOf(SizeIs(kThreads * kCalls),
                               Each(MatchesRegex("SEV: 3, CAT: DEDuzidudiVerudezaz.Main, PID: \\d+, TID: \\d+, FILE: "
                                                 "\\S+Handler.cpp, LINE: \\d+, FUNC: \\S*CMetaDataHandler::"
                                                 "ExtractMetaData, MSG: ERROR: pointer pTarget is null"))));
}

TEST_F(LogFile, TwoSinksAppendToAFileWhoseNameIsStoredWithoutTerminator)
{
    // Sinks append, so lines already in the file would be counted too.
    DeleteFileW(m_path.c_str());
    SetLogFile(REG_SZ, m_path.size());
    CLogToFile first;
    CLogToFile second;
    // The percent sign must pass as plain text and not as a format, and the umlaut is written as
    // UTF-8.
    first.Log(1, CComBSTR(L"C"), 2, 3, CComBSTR(L"F"), 4, CComBSTR(L"G"), CComBSTR(L"100% \u00E4"));
    // Null strings come out as empty fields, and the profile call below adds no line.
    second.Log(0, nullptr, 0, 0, nullptr, 0, nullptr, nullptr);
    first.LogProfile(0, nullptr, 0, nullptr, 0, nullptr, nullptr, 1, 0, 0, 0);

    EXPECT_THAT(Lines(), ElementsAre("SEV: 1, CAT: C, PID: 2, TID: 3, FILE: F, LINE: 4, FUNC: G, MSG: 100% \xC3\xA4",
                                     "SEV: 0, CAT: , PID: 0, TID: 0, FILE: , LINE: 0, FUNC: , MSG: "));
}

TEST_F(LogFile, MissingEmptyOrExpandableValueLeavesTheSinkOff)
{
    EXPECT_FALSE(CLogToFile().IsEnabled());
    SetLogFile(REG_SZ, 0);
    EXPECT_FALSE(CLogToFile().IsEnabled());
    SetLogFile(REG_EXPAND_SZ, m_path.size() + 1);
    EXPECT_FALSE(CLogToFile().IsEnabled());
}
