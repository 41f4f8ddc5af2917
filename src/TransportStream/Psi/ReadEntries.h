// Reads a counted list out of a section or descriptor.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

#include <vector>

// Stops at the first entry that the reader runs out in, and leaves that one out.
template <class ReadEntry>
auto ReadEntries(ByteReader& reader, size_t count, ReadEntry readEntry)
{
    std::vector<decltype(readEntry(reader))> entries;
    while (entries.size() < count)
    {
        auto entry = readEntry(reader);
        if (!reader.Ok())
            break;
        entries.push_back(std::move(entry));
    }
    return entries;
}
