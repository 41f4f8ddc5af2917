#include "ContentDetection/DetectContent.h"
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
    for (const auto& stream : programme ? programme->streams : std::vector<ContentDetection::ElementaryStream>())
    {
        const ContentDetection::CElementaryPayloads payloads(source, programme->layout, stream.pid);
        uint64_t total = 0;
        for (std::vector<std::byte> bytes; !(bytes = payloads.Read(total, 1000)).empty();)
            total += bytes.size();
        Require(total == payloads.Size() && total <= input.size());
    }
}
