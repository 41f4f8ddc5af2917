// A change of position or rate that is made on several streams in turn.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Platform/Filters/Unknown.h"

#include <functional>

using SeekingChange = std::function<HRESULT(IMediaSeeking*)>;

// Where a seek goes, as asked: what tells one seek from another.
struct SeekTarget
{
    SeekTarget(const LONGLONG* pCurrent, DWORD currentFlags, const LONGLONG* pStop, DWORD stopFlags)
        : current(pCurrent ? *pCurrent : 0), currentFlags(currentFlags & ~AM_SEEKING_ReturnTime),
          stop(pStop ? *pStop : 0), stopFlags(stopFlags & ~AM_SEEKING_ReturnTime)
    {
    }
    bool operator==(const SeekTarget&) const = default;

    LONGLONG current;
    DWORD currentFlags;
    LONGLONG stop;
    DWORD stopFlags;
};

// A stream may answer through the pointers; the next one gets the caller's values again.
inline SeekingChange RepeatableSeek(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags)
{
    return [=, current = pCurrent ? *pCurrent : 0, stop = pStop ? *pStop : 0](IMediaSeeking* pStream) {
        ReturnValue(pCurrent, current);
        ReturnValue(pStop, stop);
        return pStream->SetPositions(pCurrent, currentFlags, pStop, stopFlags);
    };
}
