// Asks the data service for the kind of a media object. Any failure gives an empty descriptor.
#pragma once

#include "Foundation/Metadata/MediaTypeDescriptor.h"
#include "Outside/DataService.h"

CMediaTypeDescriptor BuildMediaTypeFromMetaData(IQVDSMetaData* pMetaData);
CMediaTypeDescriptor CreateMediaTypeFromStream(IStream* pStream);
CMediaTypeDescriptor GetObjectMediaTypeFromUri(const wchar_t* uri);

// From a "QVDS.Accessor.GetObjectMediaType" accessor; the flags are those of QVDS_MEDIATYPE_FLAGS.
CMediaTypeDescriptor GetMediaTypeFromAccessor(const VARIANT& accessor, DWORD flags);
