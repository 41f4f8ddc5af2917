// A graph that begins with the companion's file source and one of its splitters.
#pragma once

#include "Outside/SourceFilterClasses.h"
#include "Outside/SourceFilters.h"
#include "Platform/Filters/Samples.h"
#include "Support/Expect.h"
#include "Support/Media.h"
#include "Support/RecordingSink.h"
#include "Support/TestGraph.h"

// Builds a graph in which the file source reads media bytes from memory and feeds the splitter
// that a test names, ready for the test to connect its own filters to pSplitter. The overload for
// a file name reads the whole file and passes its bytes to the one for a span. Both pointers are
// set before the first early return, so the splitter's pins can be looked at even after a failed
// Open.
class SplitterGraph : public Support::TestGraph
{
public:
    using TestGraph::TestGraph;

    HRESULT Open(std::span<const std::byte> file, REFCLSID splitter, const GUID& subtype = GUID_NULL)
    {
        CComPtr<IStream> pStream;
        // SHCreateMemStream copies the bytes, so the caller's buffer need not outlive Open. Attach
        // takes over the reference it returns without adding another.
        pStream.Attach(SHCreateMemStream(reinterpret_cast<const BYTE*>(file.data()), static_cast<UINT>(file.size())));
        const CMediaType type(MEDIATYPE_Stream, subtype);
        pSource = AddClass(CLSID_KyAsyncFileSource);
        pSplitter = AddClass(splitter);
        RETURN_IF_FAILED(CComQIPtr<IZoltIStreamFileSource>(pSource)->OpenStream(pStream, &type));
        return Connect({pSource, pSplitter});
    }

    HRESULT Open(const wchar_t* mediaFile, REFCLSID splitter, const GUID& subtype = GUID_NULL)
    {
        return Open(Support::ReadFileBytes(Support::MediaFile(mediaFile)), splitter, subtype);
    }

    IBaseFilter* pSource = nullptr;
    IBaseFilter* pSplitter = nullptr;
};

// The left channel of 16-bit stereo, in -1 to 1.
inline std::vector<float> LeftChannel(std::span<const BYTE> bytes)
{
    std::vector<float> channel;
    // Each frame of four bytes holds left, then right, low byte first: 0x00 0xC0 makes 0xC000,
    // which the cast turns into -16384, or -0.5. An incomplete last frame is dropped.
    for (; bytes.size() >= 4; bytes = bytes.subspan(4))
        channel.push_back(static_cast<int16_t>(bytes[0] | bytes[1] << 8) / 32768.0f);
    return channel;
}

inline const CMediaType kCdAudio = MakeAudioType(MakePcmFormat(44100, 2, 16));
