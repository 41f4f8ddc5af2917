// The media type of a data-service entry, and the tests of whether a media type tells enough.
#pragma once

#include "Foundation/FileAccess/DirEntryWrapper.h"
#include "Foundation/Metadata/MediaTypeDescriptor.h"

namespace MediaSource
{
bool HasUnknownContainer(const CMediaTypeDescriptor& type);
bool HasKnownContainer(const CMediaTypeDescriptor& type);
bool HasKnownContainerAndStreams(const CMediaTypeDescriptor& type);

// What the data service says of the entry or, where that does not tell enough, what its content shows.
CMediaTypeDescriptor MediaTypeOfEntry(FileAccess::CDirEntryWrapper& entry,
                                      bool (*tellsEnough)(const CMediaTypeDescriptor&));
} // namespace MediaSource
