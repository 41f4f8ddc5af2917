#include "Main/ObjectMap.h"

#include "Main/Resources/ResourceIds.h"

#include "Media/QVPCMediaTargetFactory.h"

std::span<const ObjectMapEntry> ObjectMap()
{
    // Sorted by name.
    static const ObjectMapEntry entries[] = {
        {CLSID_QVPCMediaTargetFactory, L"QVPCMediaTargetFactory Class", CreateStandalone<CQVPCMediaTargetFactory>,
         IDR_MEDIA_TARGET_FACTORY},
    };
    return entries;
}
