// The splitter choice on the real filters, the companion's and the system's.
#include "../GraphFixture.h"

#include "Foundation/Streams/StreamForUri.h"
#include "Helper/Sources/SystemParsers.h"
#include "Support/LoggingHost.h"
#include "Support/Media.h"
#include "Support/TestSource.h"

#include <filesystem>

using namespace DirectShowHelper;
using namespace testing;

namespace
{
class SplitterChoiceExclusive : public GraphFixture, protected Support::LogCapture
{
};

// A file of no kind, which the companion's splitters refuse, reaches the system's parsers, of which none reads it: each
// is passed over, and the log says so.
TEST_F(SplitterChoiceExclusive, SaysWhichSystemParserItPassesOverAndForWhatKind)
{
    const auto noise = Support::NoiseBytes(5000);
    const std::wstring path = Support::WriteTempFile(L"noise.mp3", std::as_bytes(std::span(noise)));
    const auto log = MessagesOf([&] {
        CComPtr<IStream> pStream;
        ASSERT_OK(CreateStreamForUri(path.c_str(), QVF_STREAM_SHARED_READ, &pStream));
        CComPtr<IBaseFilter> pSplitter;
        EXPECT_HR(E_FAIL, AddSourceFilterToGraph(m_pGraph, pStream, nullptr, nullptr, nullptr, &pSplitter));
    });
    for (const char* parser : {"MPEG Splitter", "AVI Splitter", "Wave Parser"})
    {
        EXPECT_THAT(log, Contains(HasSubstr(std::string("Passing over ") + parser +
                                            ", which does not read files of this kind: unknown")));
    }
}

// Wine's Wave Parser, unlike Windows', reads neither AIFF nor Sun audio: the module that serves the class tells which it
// is, and the splitters' modules are told apart from ours.
TEST(SystemParsers, TellWinesModulesFromOthers)
{
    wchar_t system[MAX_PATH];
    ASSERT_GT(GetSystemDirectoryW(system, MAX_PATH), 0u);
    wchar_t program[MAX_PATH];
    ASSERT_GT(GetModuleFileNameW(nullptr, program, MAX_PATH), 0u);
    const std::wstring folder = std::filesystem::path(program).parent_path().wstring();

    const struct
    {
        std::wstring path;
        bool wines;
    } kCases[] = {
        {std::wstring(system) + L"\\quartz.dll", true},
        {std::wstring(system) + L"\\winegstreamer.dll", true},
        {folder + L"\\PlaybackComponent.dll", false}, // Has a version resource of its own.
        {folder + L"\\PlaybackCompanion.dll", false},
        {folder + L"\\missing.dll", false},
        {L"", false},
    };
    for (const auto& test : kCases)
        EXPECT_EQ(test.wines, IsWineModule(test.path)) << std::filesystem::path(test.path).string();
}
} // namespace

