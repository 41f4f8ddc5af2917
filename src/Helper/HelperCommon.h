// What the source files of this layer share: their log category and their way with arguments and failures.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Platform/Filters/ReturnIfFailed.h"
#include "RuntimeLogger/Log.h"

namespace DirectShowHelper
{
inline constexpr auto kLogCategory = LogCategory::Helper;

// False for a null pointer.
template <class T>
[[nodiscard]] bool ClearOutParameter(T* pOut)
{
    if (pOut)
        *pOut = T{};
    return pOut != nullptr;
}
} // namespace DirectShowHelper
