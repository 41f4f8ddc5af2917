#include "Main/ObjectMap.h"

#include "Main/Resources/ResourceIds.h"

#include "Media/QVPCMediaTargetFactory.h"
#include "Presentation/Overlay/QVPCAlphaBitmapParams.h"
#include "Presentation/Overlay/QVPCBitmapMixerSetup.h"

std::span<const ObjectMapEntry> ObjectMap()
{
    // Sorted by name.
    static const ObjectMapEntry entries[] = {
        {CLSID_QVPCAlphaBitmapParams, L"QVPCAlphaBitmapParams Class", CreateAggregatable<CQVPCAlphaBitmapParams>,
         IDR_ALPHA_BITMAP_PARAMS},
        {CLSID_QVPCBitmapMixerSetup, L"QVPCBitmapMixerSetup Class", CreateAggregatable<CQVPCBitmapMixerSetup>,
         IDR_BITMAP_MIXER_SETUP},
        {CLSID_QVPCMediaTargetFactory, L"QVPCMediaTargetFactory Class", CreateStandalone<CQVPCMediaTargetFactory>,
         IDR_MEDIA_TARGET_FACTORY},
    };
    return entries;
}
