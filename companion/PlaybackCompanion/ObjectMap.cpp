#include "ObjectMap.h"

#include "Services/DataObject.h"
#include "Services/EventQueue.h"
#include "Services/MetaDataObject.h"
#include "Services/SharedSettingsContainer.h"
#include "Services/StringList.h"
#include "Services/StringVariantDictionary.h"
#include "Services/VirtualDirectory.h"

#include <vector>

std::span<const ObjectMapEntry> CompanionObjectMap()
{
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
    };
    return entries;
}
