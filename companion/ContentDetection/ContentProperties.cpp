/*
 * Runs content detection over an IStream and stores the findings as metadata properties.
 * CStreamSource lets the detection read the stream by offset and remembers the first failure, as
 * its reads can only return bytes. ReadContentProperties checks that failure before it trusts the
 * findings, then fills one general map and one map for each stream. MediaType later builds its
 * descriptor from these maps alone.
 */
#include "ContentDetection/ContentProperties.h"

#include "ContentDetection/DetectContent.h"
#include "Foundation/Streams/StreamBase.h"
#include "Outside/Ids/DataService.h"
#include "RuntimeLogger/Log.h"

#include <cmath>

namespace
{

using namespace ContentDetection;

// Borrows the stream without a reference of its own, so the caller must keep it alive for as long
// as the source.
class CStreamSource final : public ByteSource
{
public:
    CStreamSource(IStream* pStream, uint64_t size) : m_pStream(pStream), m_size(size) {}

    // The stream's first failure, after which it is left alone.
    HRESULT Result() const { return m_hr; }

    uint64_t Size() override { return m_size; }

    // Returns fewer bytes than asked for at the end of the stream, and also when a read fails
    // midway.
    std::vector<std::byte> Read(uint64_t offset, size_t count) override
    {
        if (count == 0 || FAILED(m_hr) || FAILED(m_hr = SeekStream(m_pStream, offset, STREAM_SEEK_SET)))
            return {};

        std::vector<std::byte> bytes(count);
        size_t total = 0;
        // A stream may deliver less than requested, so reading goes on until the count is reached,
        // nothing more comes or a read fails. The initial 1 only lets the loop begin.
        for (ULONG read = 1; total < count && read > 0 && SUCCEEDED(m_hr); total += read)
        {
            read = 0;
            m_hr = m_pStream->Read(&bytes[total], static_cast<ULONG>(count - total), &read);
        }
        bytes.resize(std::min(total, count));
        return bytes;
    }

private:
    IStream* const m_pStream;
    const uint64_t m_size;
    HRESULT m_hr = S_OK;
};

void AddIfKnown(PropertyMap& properties, const wchar_t* key, double value)
{
    // Zero means unknown and is left out, as are values that do not fit a long; NaN fails both
    // comparisons. A duration of 12.6 is stored as 13.
    if (value > 0 && value < LONG_MAX)
        properties[key] = std::lround(value);
}

PropertyMap StreamProperties(const StreamDescription& stream)
{
    PropertyMap properties = {{mdStreamType, stream.type == StreamType::Video ? L"VIDEO" : L"AUDIO"}};
    if (stream.format)
        properties[mdStreamFormat] = stream.format;
    AddIfKnown(properties, mdSamplingRate, stream.samplingRate);
    AddIfKnown(properties, mdNumberOfChannels, stream.channels);
    AddIfKnown(properties, mdSampleSize, stream.bitsPerSample);
    return properties;
}

std::wstring NameOrUnknown(const PropertyMap& properties, const wchar_t* key)
{
    const auto found = properties.find(key);
    // std::get throws if the value is a number, so this is for keys that hold text.
    return found == properties.end() ? MediaType::kUnknown : std::get<std::wstring>(found->second);
}

} // namespace

CMediaTypeDescriptor ContentProperties::MediaType() const
{
    std::vector<std::wstring> texts;
    // A stream of H.264 video gives VIDEO.MPEG4_H264.
    for (const PropertyMap& stream : streams)
        texts.push_back(NameOrUnknown(stream, mdStreamType) + L'.' + NameOrUnknown(stream, mdStreamFormat));
    return CMediaTypeDescriptor::Ordered(NameOrUnknown(general, mdContainerFormat), std::move(texts));
}

HRESULT ReadContentProperties(IStream* pStream, ContentProperties& properties)
try
{
    QV_RETURN_IF_NULL(pStream);
    properties = {};

    ULONGLONG position = 0;
    QV_RETURN_IF_FAILED(SeekStream(pStream, 0, STREAM_SEEK_CUR, &position));
    // Set up before the seek to the end, so that each later return or exception puts the position
    // back.
    const ScopeExit restorePosition([&] { SeekStream(pStream, position, STREAM_SEEK_SET); });
    ULONGLONG size = 0;
    QV_RETURN_IF_FAILED(SeekStream(pStream, 0, STREAM_SEEK_END, &size));

    CStreamSource source(pStream, size);
    const auto content = DetectContent(source);
    // A failed read looks like a short file to the detection, so its answer counts only if the
    // stream did not fail.
    QV_RETURN_IF_FAILED(source.Result());
    // Unknown contents are a success with empty properties.
    if (!content)
        return S_OK;

    properties.general[mdContainerFormat] = content->container;
    AddIfKnown(properties.general, mdDuration, content->seconds);
    for (const StreamDescription& stream : content->streams)
        properties.streams.push_back(StreamProperties(stream));
    return S_OK;
}
QV_CATCH_RETURN()
