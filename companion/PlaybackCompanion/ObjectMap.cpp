/*
 * Pairs class ids with a display name and a function that creates the object. Services are made
 * with CreateStandalone and filters with CreateFromUnknown, so a new entry has to pick the one
 * that fits its class. Six entries lead to the same class, CSystemSplitter, and differ in the
 * class id passed along as a template argument. That id later decides which kinds of file the
 * splitter accepts: CLSID_KyOggSplitter is held to Ogg, while CLSID_KyMp4Splitter is held to no
 * kind.
 */
#include "ObjectMap.h"

#include "Services/DataObject.h"
#include "Services/EventQueue.h"
#include "Services/MetaDataObject.h"
#include "Services/SharedSettingsContainer.h"
#include "Services/StringList.h"
#include "Services/StringVariantDictionary.h"
#include "Services/VirtualDirectory.h"
#include "Filters/AsyncFileSource.h"
#include "Filters/ChangeableEnumPins.h"
#include "Filters/SoundProcessor.h"
#include "Filters/SoundSwitcher.h"
#include "Filters/SrcGraphBuilder.h"
#include "Filters/SystemSplitter.h"
#include "Outside/SourceFilterClasses.h"

#include <vector>

// The span owns nothing. Callers may keep it as long as the module's static objects live.
std::span<const ObjectMapEntry> CompanionObjectMap()
{
    // Static because a plain local vector would be gone on return and leave the span dangling. It
    // is filled on the first call, which C++ guards against threads that arrive together, and
    // being const it does not move its elements afterwards.
    static const std::vector<ObjectMapEntry> entries = {
        // Services
        {CLSID_SharedSettingsContainer, L"SharedSettingsContainer Class", CreateStandalone<CSharedSettingsContainer>},
        {CLSID_QVCFStringList, L"QVCFStringList Class", CreateStandalone<CStringList>},
        {CLSID_QVCFStringVariantDictionary, L"QVCFStringVariantDictionary Class",
         CreateStandalone<CStringVariantDictionary>},
        {CLSID_QVCFEventQueue, L"QVCFEventQueue Class", CreateStandalone<CEventQueue>},
        {CLSID_QVDSUriAccessFactory, L"QVDSUriAccessFactory Class", CreateStandalone<CUriAccessFactory>},
        {CLSID_QVDSVirtualDirectoryFactory, L"QVDSVirtualDirectoryFactory Class",
         CreateStandalone<CVirtualDirectoryFactory>},
        {CLSID_MetaDataObjectFactory, L"MetaDataObjectFactory Class", CreateStandalone<CMetaDataObjectFactory>},
        {CLSID_MetaDataExtractor, L"MetaDataExtractor Class", CreateStandalone<CMetaDataExtractor>},

        // Filters
        {CLSID_ChangeableEnumPins, L"ChangeableEnumPins", CreateFromUnknown<CChangeableEnumPins>},
        {CLSID_KyAsyncFileSource, L"Zolt File Source (Async.)", CreateFromUnknown<CAsyncFileSource>},
        {CLSID_KyDSSrcGraphBuilder, L"KyDSSrcGraphBuilder", CreateFromUnknown<CKyDSSrcGraphBuilder>},
        {CLSID_KyEsParser, L"Zolt ES Parser", CreateFromUnknown<CSystemSplitter, CLSID_KyEsParser>},
        {CLSID_KyMp4Splitter, L"Zolt MP4 Splitter", CreateFromUnknown<CSystemSplitter, CLSID_KyMp4Splitter>},
        {CLSID_KyMpeg2Splitter, L"Zolt MPEG2 Splitter", CreateFromUnknown<CSystemSplitter, CLSID_KyMpeg2Splitter>},
        {CLSID_KyOggSplitter, L"Zolt Ogg Splitter", CreateFromUnknown<CSystemSplitter, CLSID_KyOggSplitter>},
        {CLSID_KyFlvSplitter, L"Zolt FLV Splitter", CreateFromUnknown<CSystemSplitter, CLSID_KyFlvSplitter>},
        {CLSID_KyMkvSplitter, L"Zolt MKV Splitter", CreateFromUnknown<CSystemSplitter, CLSID_KyMkvSplitter>},
        {CLSID_KySoundProc, L"Zolt Sound Processor", CreateFromUnknown<CSoundProcessor>},
        {CLSID_KySoundSwitch, L"Zolt Sound Switcher", CreateFromUnknown<CSoundSwitcher>},
    };
    return entries;
}
