#include "ContentDetection/Damage.h"
#include "ContentDetection/DetectContent.h"
#include "ContentDetection/Pes.h"
#include "ContentDetection/ProgramStream.h"
#include "ContentDetection/TransportStream.h"
#include "Fuzzer.h"

#include <cmath>
#include <memory>

void Fuzz(ByteSpan input)
{
    ContentDetection::MemorySource source(input);
    if (const auto content = ContentDetection::DetectContent(source))
        Require(content->container && std::isfinite(content->seconds) && content->seconds >= 0);
    // The damage of a file begins within it.
    for (const auto walk : {ContentDetection::FlvDamageStart, ContentDetection::MatroskaDamageStart})
    {
        const auto damage = walk(source);
        Require(!damage || *damage < input.size());
    }

    // Each elementary stream reads through to the size it was indexed at, in reads that split its packets' payloads,
    // and a read from its middle gives what the reads through gave there.
    for (const auto find : {ContentDetection::FindTransportStreams, ContentDetection::FindProgramStreams})
    {
        const auto multiplexed = find(source);
        if (!multiplexed)
            continue;
        std::vector<uint16_t> ids;
        for (const auto& stream : multiplexed->streams)
            ids.push_back(stream.id);
        const auto index = std::make_shared<const ContentDetection::CElementaryIndex>(source, multiplexed->walker, ids);
        for (size_t stream = 0; stream < index->Count(); ++stream)
        {
            ContentDetection::CElementaryFile file(index, stream);
            std::vector<std::byte> all;
            for (std::vector<std::byte> bytes; !(bytes = file.Read(all.size(), 1000)).empty();)
                all.insert(all.end(), bytes.begin(), bytes.end());
            Require(all.size() == file.Size() && all.size() <= input.size());
            const size_t middle = all.size() / 3;
            Require(ContentDetection::CElementaryFile(index, stream).Read(middle, 700) ==
                    std::vector(all.begin() + middle, all.begin() + std::min(all.size(), middle + 700)));
        }

        // Each stream's first time stamp, and where that puts the stream in the programme.
        std::vector<std::optional<uint64_t>> firstTimes;
        for (size_t stream = 0; stream < index->Count(); ++stream)
            firstTimes.push_back(index->FirstTime(stream));
        const auto starts = ContentDetection::StreamStarts(firstTimes);
        Require(starts.size() == firstTimes.size() &&
                std::ranges::all_of(starts, [](uint64_t start) { return start <= uint64_t{1} << 32; }));
    }
}
