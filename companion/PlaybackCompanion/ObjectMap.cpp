#include "ObjectMap.h"

#include <vector>

std::span<const ObjectMapEntry> CompanionObjectMap()
{
    static const std::vector<ObjectMapEntry> entries = {
        // Services

        // Filters
    };
    return entries;
}
