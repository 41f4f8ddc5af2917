#include "Media/EntryMediaType.h"

#include "Foundation/Metadata/MediaTypeBuilders.h"

namespace MediaSource
{
bool HasUnknownContainer(const CMediaTypeDescriptor& type)
{
    return type.GetContainer() == std::wstring(MediaType::kContainerPrefix) + MediaType::kUnknown;
}

bool HasKnownContainer(const CMediaTypeDescriptor& type)
{
    return type.IsValid() && !HasUnknownContainer(type);
}

bool HasKnownContainerAndStreams(const CMediaTypeDescriptor& type)
{
    return HasKnownContainer(type) && type.GetStreamCount() > 0;
}

CMediaTypeDescriptor MediaTypeOfEntry(FileAccess::CDirEntryWrapper& entry,
                                      bool (*tellsEnough)(const CMediaTypeDescriptor&))
{
    CMediaTypeDescriptor type;
    CComVariant accessor;
    if (SUCCEEDED(entry.GetAccessor(QVDS_ACCESSOR_GETOBJECTMEDIATYPE, static_cast<VARIANT*>(&accessor))))
        type = GetMediaTypeFromAccessor(accessor, GetMediaTypeByEntry);

    CComPtr<IStream> pStream;
    if (!tellsEnough(type) && SUCCEEDED(entry.CreateStream(&pStream)))
        type = CreateMediaTypeFromStream(pStream);
    return type;
}
} // namespace MediaSource
