/*
 * Times one pass of a transport stream file through the demultiplexer filter. CFilePin reads the
 * file and pushes it downstream, the demultiplexer splits it, and two CNullSink filters discard
 * the outputs. The end of the file travels through the same chain and lets RunToEnd return. The
 * clocks start before the component is created, so loading it and building the graph count as
 * well.
 */
#include "Bench.h"

#include "Platform/Filters/RenderedInputPin.h"
#include "Platform/Filters/Samples.h"
#include "Platform/Filters/Source.h"
#include "Public/CustomFilterFactory.h"
#include "Public/Demultiplexer.h"
#include "Support/TestGraph.h"

#include <psapi.h>

namespace
{
// Pushes a file in the buffers that the TV source uses.
class CFilePin : public CSourceStream
{
public:
    CFilePin(CSource& filter, const std::wstring& file)
        : CSourceStream(filter, L"Output"),
          m_file(CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr))
    {
    }

    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override
    {
        // 94'000 is 500 transport packets of 188 bytes, so full reads of a file that starts on a
        // packet do not split one.
        return RequestBuffers(pAllocator, pRequest, 3, 94'000);
    }

private:
    HRESULT GetMediaType(CMediaType* pType) override
    {
        return ReturnValue(pType, CMediaType(MEDIATYPE_Stream, MEDIASUBTYPE_MPEG2_TRANSPORT));
    }

    HRESULT FillBuffer(IMediaSample* pSample) override
    {
        const std::span<BYTE> buffer = SampleBuffer(pSample);
        DWORD size = 0;
        if (!ReadFile(m_file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &size, nullptr))
            return HResultFromLastError();
        // At the end of the file ReadFile succeeds with zero bytes, and S_FALSE then says that
        // there are no more samples. The last buffer may be partly filled, so the actual length
        // has to be set.
        return size > 0 ? pSample->SetActualDataLength(size) : S_FALSE;
    }

    const UniqueHandle m_file;
};

class CFileSource : public CSource
{
public:
    explicit CFileSource(const std::wstring& file) : CSource(CLSID_NULL) { AddPin<CFilePin>(*this, file); }
};

// Takes anything and does nothing. Wine's null renderer makes several server calls a sample, which would be most of
// what is measured.
class CNullPin : public CRenderedInputPin
{
public:
    explicit CNullPin(CBaseFilter& filter) : CRenderedInputPin(filter, L"Input") {}
    HRESULT CheckMediaType(const CMediaType*) override { return S_OK; }
};

class CNullSink : public WithInterfaces<CBaseFilter, IAMFilterMiscFlags>
{
public:
    CNullSink() : WithInterfaces(CLSID_NULL) { AddPin<CNullPin>(*this); }
    // The filter graph asks for this flag to learn which filters report the end of their stream.
    STDMETHODIMP_(ULONG) GetMiscFlags() override { return AM_FILTER_MISC_FLAGS_IS_RENDERER; }
};
} // namespace

DemultiplexingCost Demultiplex(const std::wstring& file)
{
    const Stopwatch stopwatch;
    const double processorStart = ProcessorSeconds();
    CComPtr<IQVPCCustomFilterFactory> pFactory;
    CComPtr<IUnknown> pFilter;
    Check(pFactory.CoCreateInstance(CLSID_QVPCCustomFilterFactory));
    Check(pFactory->CreateDemultiplexerFilter(&pFilter));

    Support::TestGraph graph;
    IBaseFilter* pDemultiplexer = graph.AddFilter(CComQIPtr<IBaseFilter>(pFilter));
    Check(graph.Connect({graph.Add<CFileSource>(file), pDemultiplexer, graph.Add<CNullSink>()}));
    // The demultiplexer already feeds the first sink, so this connection takes another of its
    // output pins.
    Check(graph.Connect({pDemultiplexer, graph.Add<CNullSink>()}));
    Check(CComQIPtr<IKyDemultiplexer>(pFilter)->put_VideoAudioTeletextPids(0x100, 0x101, 0));
    Check(graph.RunToEnd());

    PROCESS_MEMORY_COUNTERS memory{};
    GetProcessMemoryInfo(GetCurrentProcess(), &memory, sizeof(memory));
    // The graph still exists here, so taking it down is not in the figures. The peak covers the
    // whole life of the process; a second measurement in the same process would inherit it.
    return {stopwatch.Seconds(), memory.PeakWorkingSetSize, ProcessorSeconds() - processorStart};
}
