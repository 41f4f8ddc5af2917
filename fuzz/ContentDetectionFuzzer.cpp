#include "ContentDetection/DetectContent.h"
#include "Fuzzer.h"

#include <cmath>

void Fuzz(ByteSpan input)
{
    ContentDetection::MemorySource source(input);
    if (const auto content = ContentDetection::DetectContent(source))
        Require(content->container && std::isfinite(content->seconds) && content->seconds >= 0);
}
