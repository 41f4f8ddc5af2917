// The splitter choice on the real filters, the companion's and the system's.
#include "../GraphFixture.h"

#include "Foundation/Streams/StreamForUri.h"
#include "Support/LoggingHost.h"
#include "Support/Media.h"
#include "Support/TestSource.h"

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
} // namespace
