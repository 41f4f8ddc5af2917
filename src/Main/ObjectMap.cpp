#include "Main/ObjectMap.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVPCAudioSampleSequenceFactory.h"
#include "Main/Playback/QVPCAdvancedMediaPlayback.h"
#include "Main/Playback/QVPCMediaPlayback.h"
#include "Main/QVPCCustomFilterFactory.h"
#include "Main/Resources/ResourceIds.h"
#include "Main/StreamingSource/QVPCWindowsMediaStreamingSourceRegistry.h"
#include "Media/QVPCMediaSourceFactory.h"
#include "Media/QVPCMediaTargetFactory.h"
#include "Presentation/Overlay/QVPCAlphaBitmapParams.h"
#include "Presentation/Overlay/QVPCBitmapMixerSetup.h"

std::span<const ObjectMapEntry> ObjectMap()
{
    // Sorted by name.
    static const ObjectMapEntry entries[] = {
        {CLSID_QVPCAdvancedMediaPlayback, L"QVPCAdvancedMediaPlayback Class",
         CreateStandalone<CQVPCAdvancedMediaPlayback>, IDR_ADVANCED_MEDIA_PLAYBACK},
        {CLSID_QVPCAlphaBitmapParams, L"QVPCAlphaBitmapParams Class", CreateAggregatable<CQVPCAlphaBitmapParams>,
         IDR_ALPHA_BITMAP_PARAMS},
        {CLSID_QVPCAudioSampleSequenceFactory, L"QVPCAudioSampleSequenceFactory Class",
         CreateAggregatable<CQVPCAudioSampleSequenceFactory>, IDR_AUDIO_SAMPLE_SEQUENCE_FACTORY},
        {CLSID_QVPCBitmapMixerSetup, L"QVPCBitmapMixerSetup Class", CreateAggregatable<CQVPCBitmapMixerSetup>,
         IDR_BITMAP_MIXER_SETUP},
        {CLSID_QVPCCustomFilterFactory, L"QVPCCustomFilterFactory Class",
         CreateAggregatable<CQVPCCustomFilterFactory>, IDR_CUSTOM_FILTER_FACTORY},
        {CLSID_QVPCMediaPlayback, L"QVPCMediaPlayback Class", CreateStandalone<CQVPCMediaPlayback>, IDR_MEDIA_PLAYBACK},
        {CLSID_QVPCMediaSourceFactory, L"QVPCMediaSourceFactory Class", CreateStandalone<CQVPCMediaSourceFactory>,
         IDR_MEDIA_SOURCE_FACTORY},
        {CLSID_QVPCMediaTargetFactory, L"QVPCMediaTargetFactory Class", CreateStandalone<CQVPCMediaTargetFactory>,
         IDR_MEDIA_TARGET_FACTORY},
        {CLSID_QVPCWindowsMediaStreamingSourceRegistry, L"QVPCWindowsMediaStreamingSourceRegistry Class",
         CreateAggregatable<CQVPCWindowsMediaStreamingSourceRegistry>, IDR_WINDOWS_MEDIA_STREAMING_SOURCE_REGISTRY},
    };
    return entries;
}
