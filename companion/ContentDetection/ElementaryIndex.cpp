#include "ContentDetection/ElementaryIndex.h"

#include <algorithm>

namespace ContentDetection
{
namespace
{

// A place every 64 packets of a stream, or every megabyte of the file for one that has few: a read from anywhere
// walks some 12 KB of payload of a transport stream's video, and its audio some megabyte of the file at most.
constexpr size_t kPacketsBetweenPlaces = 64;
constexpr uint64_t kFileBytesBetweenPlaces = 1 << 20;
// Reads of the file grow from the first, which a small read of the stream mostly needs alone, to the largest, which
// holds the longest packet of a program stream with room to spare.
constexpr size_t kFirstRead = 16 << 10;
constexpr size_t kLargestRead = 256 << 10;

// Of each stream's first packets, the time stamps that are kept to find its first, which a damaged stamp or two among
// them leave enough of; two stamps of one stream agree when they lie within a time that no few packets hold as much of.
constexpr size_t kTimesKept = 6;
constexpr uint64_t kClockWrap = uint64_t{1} << 33;
constexpr uint64_t kTimesAgreeing = 10 * 90'000;

constexpr size_t kWaveHeaderSize = 44;
constexpr uint32_t kPcmBits = 16; // Of the linear PCM that reads as a WAV file.

std::vector<std::byte> WaveHeader(const StreamDescription& pcm, uint64_t dataSize)
{
    const auto size32 = [](uint64_t size) { return static_cast<uint32_t>(std::min<uint64_t>(size, UINT32_MAX)); };
    const uint32_t blockAlign = pcm.channels * pcm.bitsPerSample / 8;
    std::vector<std::byte> header;
    const auto put = [&](uint64_t value, size_t size) {
        for (size_t index = 0; index < size; ++index)
            header.push_back(static_cast<std::byte>(value >> 8 * index));
    };
    const auto tag = [&](std::string_view text) {
        for (const char letter : text)
            header.push_back(static_cast<std::byte>(letter));
    };
    constexpr uint16_t kPcm = 1;
    tag("RIFF");
    put(size32(kWaveHeaderSize - 8 + dataSize), 4);
    tag("WAVEfmt ");
    put(16, 4);
    put(kPcm, 2);
    put(pcm.channels, 2);
    put(pcm.samplingRate, 4);
    put(uint64_t{pcm.samplingRate} * blockAlign, 4);
    put(blockAlign, 2);
    put(pcm.bitsPerSample, 2);
    tag("data");
    put(size32(dataSize), 4);
    return header;
}

} // namespace

CElementaryIndex::CElementaryIndex(ByteSource& source, std::shared_ptr<const PacketWalker> walker,
                                   const std::vector<uint16_t>& ids)
    : m_source(source), m_pWalker(std::move(walker))
{
    for (const uint16_t id : ids)
        m_streams.push_back({id});
    WalkFrom(m_pWalker->Start(), kLargestRead, [&](const StreamPacket& packet) {
        const auto stream = std::ranges::find(m_streams, packet.id, &Stream::id);
        if (stream == m_streams.end())
            return true;
        if (packet.unitStart)
        {
            ++stream->unitStarts;
            if (packet.presentationTime && stream->firstTimes.size() < kTimesKept)
                stream->firstTimes.push_back(*packet.presentationTime);
        }
        else if (stream->unitStarts == 0)
            return true; // Where the first packet of the stream had begun before the file.
        if (packet.payload.empty())
            return true;
        if (stream->places.empty() || stream->packetsSincePlace >= kPacketsBetweenPlaces ||
            packet.offset - stream->places.back().fileOffset >= kFileBytesBetweenPlaces)
        {
            stream->places.push_back({stream->size, packet.offset});
            stream->packetsSincePlace = 0;
        }
        ++stream->packetsSincePlace;
        stream->size += packet.payload.size();
        return true;
    });
}

std::optional<uint64_t> CElementaryIndex::FirstTime(size_t stream) const
{
    const std::vector<uint64_t>& times = m_streams.at(stream).firstTimes;
    if (times.size() == 1)
        return times.front();
    const auto agree = [](uint64_t first, uint64_t second) {
        // The clock has 33 bits, which divide the 64 of the difference.
        const uint64_t apart = (second - first) % kClockWrap;
        return std::min(apart, kClockWrap - apart) <= kTimesAgreeing;
    };
    for (auto time = times.begin(); time != times.end(); ++time)
    {
        if (std::any_of(std::next(time), times.end(), [&](uint64_t later) { return agree(*time, later); }))
            return *time;
    }
    return std::nullopt;
}

void CElementaryIndex::WalkFrom(uint64_t offset, size_t firstRead, const PacketWalker::Visit& visit) const
{
    bool bStopped = false;
    const PacketWalker::Visit visitUntilStopped = [&](const StreamPacket& packet) {
        bStopped = !visit(packet);
        return !bStopped;
    };
    for (size_t readSize = firstRead;;)
    {
        const std::vector<std::byte> bytes = m_source.Read(offset, readSize);
        const bool bLast = bytes.size() < readSize;
        const std::optional<uint64_t> next = m_pWalker->Walk(bytes, offset, bLast, visitUntilStopped);
        if (bStopped || bLast || !next || (*next <= offset && readSize >= kLargestRead))
            return;
        // Where no packet was whole, the next read is longer.
        offset = std::max(offset, *next);
        readSize = std::min(2 * readSize, kLargestRead);
    }
}

std::vector<std::byte> CElementaryIndex::Read(size_t index, uint64_t position, size_t count,
                                              std::optional<Place>& last) const
{
    std::vector<std::byte> bytes;
    if (index >= m_streams.size())
        return bytes;
    const Stream& stream = m_streams[index];
    if (position >= stream.size || count == 0)
        return bytes;
    count = static_cast<size_t>(std::min<uint64_t>(count, stream.size - position));

    Place from = *std::prev(std::ranges::upper_bound(stream.places, position, {}, &Place::position));
    if (last && last->position <= position && last->position >= from.position && last->fileOffset >= from.fileOffset)
        from = *last;
    bytes.reserve(count);
    uint64_t at = from.position;
    WalkFrom(from.fileOffset, kFirstRead, [&](const StreamPacket& packet) {
        if (packet.id != stream.id || packet.payload.empty())
            return true;
        const uint64_t end = at + packet.payload.size();
        if (end > position)
        {
            const auto skip = static_cast<size_t>(position + bytes.size() - at);
            const size_t taken = std::min(packet.payload.size() - skip, count - bytes.size());
            const ByteSpan part = packet.payload.subspan(skip, taken);
            bytes.insert(bytes.end(), part.begin(), part.end());
            last = Place{at, packet.offset};
        }
        at = end;
        return bytes.size() < count;
    });
    return bytes;
}

CElementaryFile::CElementaryFile(std::shared_ptr<const CElementaryIndex> index, size_t stream)
    : m_pIndex(std::move(index)), m_stream(stream), m_dataSize(m_pIndex->Size(stream))
{
}

bool CElementaryFile::OffersPcm(const StreamDescription& pcm)
{
    return pcm.bitsPerSample == kPcmBits && pcm.channels != 0 && pcm.samplingRate != 0;
}

std::optional<CElementaryFile> CElementaryFile::OfPcm(std::shared_ptr<const CElementaryIndex> index, size_t stream,
                                                      const StreamDescription& pcm)
{
    if (!OffersPcm(pcm))
        return std::nullopt;
    CElementaryFile file(std::move(index), stream);
    const uint32_t blockAlign = pcm.channels * kPcmBits / 8;
    file.m_dataSize -= file.m_dataSize % blockAlign;
    file.m_header = WaveHeader(pcm, file.m_dataSize);
    file.m_bSwapped = true;
    return file;
}

std::vector<std::byte> CElementaryFile::Read(uint64_t position, size_t count)
{
    std::vector<std::byte> bytes;
    if (position < m_header.size())
    {
        const auto header = std::span(m_header).subspan(static_cast<size_t>(position));
        bytes.assign(header.begin(), header.begin() + static_cast<ptrdiff_t>(std::min(count, header.size())));
    }
    const uint64_t from = std::max<uint64_t>(position, m_header.size()) - m_header.size();
    if (bytes.size() == count || from >= m_dataSize)
        return bytes;
    const auto wanted = static_cast<size_t>(std::min<uint64_t>(count - bytes.size(), m_dataSize - from));
    if (!m_bSwapped)
    {
        const std::vector<std::byte> data = m_pIndex->Read(m_stream, from, wanted, m_last);
        bytes.insert(bytes.end(), data.begin(), data.end());
        return bytes;
    }

    // Whole samples are read, as the sizes of the data and of each sample are even.
    const uint64_t first = from & ~uint64_t{1};
    const uint64_t end = std::min(m_dataSize, (from + wanted + 1) & ~uint64_t{1});
    std::vector<std::byte> data = m_pIndex->Read(m_stream, first, static_cast<size_t>(end - first), m_last);
    for (size_t index = 0; index + 1 < data.size(); index += 2)
        std::swap(data[index], data[index + 1]);
    const auto skip = static_cast<size_t>(from - first);
    if (data.size() > skip)
        bytes.insert(bytes.end(), data.begin() + static_cast<ptrdiff_t>(skip),
                     data.begin() + static_cast<ptrdiff_t>(std::min(data.size(), skip + wanted)));
    return bytes;
}

} // namespace ContentDetection
