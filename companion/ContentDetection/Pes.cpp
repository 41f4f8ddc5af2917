#include "ContentDetection/Pes.h"

#include "Foundation/Bytes/H264Stream.h"

#include <algorithm>

namespace ContentDetection
{
namespace
{

// Where a start code 00 00 01 and the given byte begin in the bytes; their size when there is none.
size_t FindStartCode(ByteSpan bytes, uint8_t code)
{
    for (size_t offset = 0; offset + 4 <= bytes.size(); ++offset)
    {
        if (bytes[offset] == std::byte{0} && bytes[offset + 1] == std::byte{0} && bytes[offset + 2] == std::byte{1} &&
            bytes[offset + 3] == std::byte{code})
            return offset;
    }
    return bytes.size();
}

// Where the first start code 00 00 01 of the bytes ends; their size when there is none.
size_t AfterFirstStartCode(ByteSpan bytes)
{
    for (size_t offset = 0; offset + 3 <= bytes.size(); ++offset)
    {
        if (bytes[offset] == std::byte{0} && bytes[offset + 1] == std::byte{0} && bytes[offset + 2] == std::byte{1})
            return offset + 3;
    }
    return bytes.size();
}

// Whether the first unit of the bytes, after an access unit delimiter, is an H.264 sequence parameter set of a known
// profile. In MPEG-1 or MPEG-2 video the same start code would begin slice 103, below the 1,648th line.
bool BeginsWithH264SequenceParameters(ByteSpan bytes)
{
    constexpr uint8_t kDelimiter = 0x09;
    ByteSpan unit = bytes.subspan(AfterFirstStartCode(bytes));
    if (!unit.empty() && unit[0] == std::byte{kDelimiter})
        unit = unit.subspan(AfterFirstStartCode(unit));
    return IsH264SequenceParameterSet(unit);
}

} // namespace

std::optional<uint64_t> ParseTimeStamp(ByteReader& reader)
{
    const uint64_t high = reader.U8();
    const uint64_t middle = reader.U16BE();
    const uint64_t low = reader.U16BE();
    if (!reader.Ok() || !(high & middle & low & 1))
        return std::nullopt;
    return (high >> 1 & 7) << 30 | (middle >> 1) << 15 | low >> 1;
}

PesPacket ParsePesBody(ByteSpan body)
{
    constexpr uint8_t kHasTimeStamp = 0x80;
    ByteReader reader(body);
    PesPacket packet;
    if (!reader.Rest().empty() && (static_cast<uint8_t>(reader.Rest()[0]) & 0xC0) == 0x80)
    {
        reader.Skip(1);
        const uint8_t flags = reader.U8();
        ByteReader header = reader.Sub(reader.U8());
        if (flags & kHasTimeStamp)
            packet.presentationTime = ParseTimeStamp(header);
        packet.payload = reader.Rest();
        return packet;
    }

    constexpr int kMaxStuffing = 16;
    for (int count = 0; count < kMaxStuffing && !reader.Rest().empty() && reader.Rest()[0] == std::byte{0xFF}; ++count)
        reader.Skip(1);
    if (!reader.Rest().empty() && (static_cast<uint8_t>(reader.Rest()[0]) & 0xC0) == 0x40)
        reader.Skip(2); // Buffer size.
    const uint8_t kind = reader.Rest().empty() ? 0 : static_cast<uint8_t>(reader.Rest()[0]) >> 4;
    if (kind == 2 || kind == 3)
    {
        ByteReader stamps = reader.Sub(kind == 2 ? 5 : 10);
        packet.presentationTime = ParseTimeStamp(stamps);
    }
    else
        reader.Skip(1); // No time stamp.
    packet.payload = reader.Rest();
    return packet;
}

double SecondsBetween(uint64_t first, uint64_t last, double unitsPerSecond, uint64_t wrap)
{
    return Seconds(static_cast<double>(last >= first ? last - first : last + wrap - first), unitsPerSecond);
}

std::vector<uint64_t> StreamStarts(std::span<const std::optional<uint64_t>> firstTimes)
{
    constexpr uint64_t kWrap = uint64_t{1} << 33;
    const auto reference = std::ranges::find_if(firstTimes, [](const auto& time) { return time.has_value(); });
    std::vector<std::optional<int64_t>> afterReference;
    for (const std::optional<uint64_t>& time : firstTimes)
    {
        if (!time)
        {
            afterReference.emplace_back();
            continue;
        }
        const uint64_t ahead = (*time - **reference) % kWrap;
        afterReference.push_back(ahead > kWrap / 2 ? static_cast<int64_t>(ahead) - static_cast<int64_t>(kWrap)
                                                   : static_cast<int64_t>(ahead));
    }
    int64_t earliest = 0;
    for (const std::optional<int64_t>& ahead : afterReference)
        earliest = std::min(earliest, ahead.value_or(0));
    std::vector<uint64_t> starts;
    for (const std::optional<int64_t>& ahead : afterReference)
        starts.push_back(ahead ? static_cast<uint64_t>(*ahead - earliest) : 0);
    return starts;
}

const wchar_t* VideoFormatOfPayload(ByteSpan payload, const wchar_t* otherwise)
{
    constexpr uint8_t kSequenceHeader = 0xB3;
    constexpr uint8_t kExtension = 0xB5;
    // MPEG-4 visual begins with a start code that MPEG-1 and MPEG-2 video keep reserved; its groups of pictures begin
    // with the code of their sequence header.
    constexpr uint8_t kVisualObjectSequence = 0xB0;
    if (FindStartCode(payload, kVisualObjectSequence) < payload.size())
        return L"MPEG4_P2";
    const size_t sequence = FindStartCode(payload, kSequenceHeader);
    if (sequence == payload.size())
        return BeginsWithH264SequenceParameters(payload) ? L"MPEG4_H264" : otherwise;
    // MPEG-2 video follows its sequence header with an extension; MPEG-1 video has none.
    return FindStartCode(payload.subspan(sequence), kExtension) < payload.size() - sequence ? L"MPEG2" : L"MPEG1";
}

std::optional<StreamDescription> FindAudioFrame(ByteSpan bytes, AudioFrameReader describe)
{
    for (size_t offset = 0; offset < bytes.size(); ++offset)
    {
        const auto frame = describe(bytes.subspan(offset));
        if (!frame || frame->length == 0)
            continue;
        if (frame->length >= bytes.size() - offset)
        {
            if (offset == 0)
                return frame->stream;
            continue;
        }
        const auto next = describe(bytes.subspan(offset + frame->length));
        if (next && next->stream.format == frame->stream.format &&
            next->stream.samplingRate == frame->stream.samplingRate)
            return frame->stream;
    }
    return std::nullopt;
}

} // namespace ContentDetection
