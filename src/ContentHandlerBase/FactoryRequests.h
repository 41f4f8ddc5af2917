// For the factories' tests of requests that are made of strings.
#pragma once

#include "Public/Ids/OutputTypes.h"
#include "RuntimeLogger/StringManager.h"

// Traces the URI or entry, the media type, the source type, the output type and the address of the answer.
inline constexpr wchar_t kRequestFormat[] = L"%s , %s , %s, %s, 0x%08X";

inline bool IsWindowOrSurfaceOutput(const wchar_t* pszOutputType)
{
    return IsEmptyString(pszOutputType) || IsEqualString(pszOutputType, QVPC::OutputType::SurfaceAllocatorVMR9) ||
           IsEqualString(pszOutputType, QVPC::OutputType::D3D9Surface);
}
