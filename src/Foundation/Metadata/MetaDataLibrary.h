// The one place that loads the metadata library. Once loaded it stays, because its dictionary is never given back.
#pragma once

#include "Outside/KyMetaData.h"
#include "Platform/Com/DynamicLibrary.h"

namespace MetaData
{

// Empty where the library is not installed.
CDynamicLibrary LoadMetaDataLibrary();

// Null without the library.
KyMetaData::IMimeTypeDictionary* MimeTypeDictionary();

} // namespace MetaData
