// A change of position or rate that is made on several streams in turn.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Platform/Filters/Unknown.h"

#include <functional>

using SeekingChange = std::function<HRESULT(IMediaSeeking*)>;

// A stream may answer through the pointers; the next one gets the caller's values again.
inline SeekingChange RepeatableSeek(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags)
{
    return [=, current = pCurrent ? *pCurrent : 0, stop = pStop ? *pStop : 0](IMediaSeeking* pStream) {
        ReturnValue(pCurrent, current);
        ReturnValue(pStop, stop);
        return pStream->SetPositions(pCurrent, currentFlags, pStop, stopFlags);
    };
}
