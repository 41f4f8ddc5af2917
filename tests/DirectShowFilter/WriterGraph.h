// A graph from a test source to the file writer, with or without a packager between them.
#pragma once

#include "DirectShowFilter/CustomFilterGraph.h"
#include "Public/CustomFileWriter.h"
#include "Support/Media.h"

struct WriterGraph : CustomFilterGraph
{
    // The filters are all added by the member initialisers, the writer's by its default one, so
    // the body can connect them. Without a creator the source feeds the writer directly.
    WriterGraph(const CMediaType& type, std::vector<Support::TestSample> samples, Creator createPackager = nullptr)
        : pSource(Add<Support::CTestSource>(type, std::move(samples))),
          pPackager(createPackager ? AddCustom(createPackager) : nullptr)
    {
        EXPECT_OK(pPackager ? Connect({pSource, pPackager, pWriter}) : Connect({pSource, pWriter}));
    }

    // With STGM_READ every write fails.
    void WriteToFile(DWORD access = STGM_WRITE)
    {
        // Opening below does not create a file, so an empty one must exist first. It also clears
        // what an earlier run left behind.
        Support::WriteTempFile(file.filename(), {});
        CComPtr<IStream> pStream;
        // Denying nothing to others lets the file be read back while the writer still holds the
        // stream.
        EXPECT_OK(SHCreateStreamOnFileEx(file.c_str(), access | STGM_SHARE_DENY_NONE, 0, FALSE, nullptr, &pStream));
        EXPECT_OK(pSink->SetOutputStream(pStream));
    }

    // Stops the graph even after a failed run, but returns the result of the run itself.
    HRESULT RunAndStop()
    {
        const HRESULT hr = RunToEnd();
        EXPECT_OK(Control()->Stop());
        return hr;
    }

    CComPtr<IQVPCSequentialReader> CreateReader() const
    {
        CComPtr<IQVPCSequentialReader> pReader;
        EXPECT_OK(pSink->CreateSequentialReader(&pReader));
        return pReader;
    }

    const std::filesystem::path file = Support::TempDir() / L"written";
    Support::CTestSource* pSource;
    IBaseFilter* pPackager;
    IBaseFilter* pWriter = AddCustom(&Factory::CreateCustomFileWriterFilter);
    // Queried from pWriter, so it must stay declared after it.
    CComQIPtr<ICustomVoduRidurudFileWriterSink> pSink{pWriter};
};

// Expects S_OK only for the full count and S_FALSE for less, then shrinks the result to what
// arrived.
inline std::vector<BYTE> ReadUpTo(IQVPCSequentialReader* pReader, LONG count,
                                  LONG timeoutMs = Support::kTimeout.count())
{
    std::vector<BYTE> bytes(count);
    LONG read = 0;
    const HRESULT hr = pReader->Read(bytes.data(), count, &read, timeoutMs);
    EXPECT_HR(read == count ? S_OK : S_FALSE, hr);
    bytes.resize(read);
    return bytes;
}

// Bridges the two byte types. Spans of different length are unequal, so missing or surplus bytes
// show up too.
inline bool SameBytes(std::span<const BYTE> expected, std::span<const std::byte> actual)
{
    return std::ranges::equal(std::as_bytes(expected), actual);
}
