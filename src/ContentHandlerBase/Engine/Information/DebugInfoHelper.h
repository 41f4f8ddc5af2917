// Describes an audio stream in a dictionary of debug information. A value that is not known is left out.
#pragma once

#include "Outside/Collections.h"
#include "Platform/Com/DirectShow.h"

namespace DIH
{
void ExtractDebugInfoFromMediaType(IQVCFStringVariantDictionary* pDictionary, const AM_MEDIA_TYPE& mediaType);
// From the input stream of the outside audio decoder.
void ExtractDebugInfoFromKyAudio(IQVCFStringVariantDictionary* pDictionary, IUnknown* pKyAudio);

// Empty for a subtype without a name.
const wchar_t* GetCodecNameFromSubtype(REFGUID subtype);
} // namespace DIH
