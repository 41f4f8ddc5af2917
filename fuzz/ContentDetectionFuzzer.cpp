#include "ContentDetection/DetectContent.h"
#include "ContentDetection/Pes.h"
#include "ContentDetection/TransportStream.h"
#include "Fuzzer.h"

#include <cmath>

void Fuzz(ByteSpan input)
{
    ContentDetection::MemorySource source(input);
    if (const auto content = ContentDetection::DetectContent(source))
        Require(content->container && std::isfinite(content->seconds) && content->seconds >= 0);

    // Each elementary stream reads through to the size it was indexed at, in reads that split its packets' payloads.
    const auto programme = ContentDetection::FindTransportProgramme(source);
    std::vector<uint16_t> pids;
    for (const auto& stream : programme ? programme->streams : std::vector<ContentDetection::ElementaryStream>())
    {
        pids.push_back(stream.pid);
        const ContentDetection::CElementaryPayloads payloads(source, programme->layout, stream.pid);
        uint64_t total = 0;
        for (std::vector<std::byte> bytes; !(bytes = payloads.Read(total, 1000)).empty();)
            total += bytes.size();
        Require(total == payloads.Size() && total <= input.size());
    }

    // Each stream's first time stamp, and where that puts the stream in the programme.
    if (!programme)
        return;
    const auto times = ContentDetection::FirstPresentationTimes(source, programme->layout, pids);
    std::vector<std::optional<uint64_t>> firstTimes;
    for (const uint16_t pid : pids)
        firstTimes.push_back(times.contains(pid) ? std::optional(times.at(pid)) : std::nullopt);
    const auto starts = ContentDetection::StreamStarts(firstTimes);
    Require(times.size() <= pids.size() && starts.size() == pids.size() &&
            std::ranges::all_of(starts, [](uint64_t start) { return start <= uint64_t{1} << 32; }));
}
