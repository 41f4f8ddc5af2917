// The codes that a content handler reports to the host as the first value of the generic error signal.
#pragma once

#include "Public/Ids/Signals.h"

enum class ContentHandlerError : long
{
    Unknown = 0,
    UserAbort = 1,
    Read = 2,
    DiskEjected = 3,
    ParentalLevel = 4,
    InvalidRegion = 5,
    CopyProtection = 7,
    OutOfVideoMemory = 8,
};

// The signal that follows the generic one.
constexpr const wchar_t* SpecificErrorSignal(ContentHandlerError eError)
{
    switch (eError)
    {
    case ContentHandlerError::UserAbort:
        return QVPC::Signal::ErrorUserAbort;
    case ContentHandlerError::Read:
        return QVPC::Signal::ErrorRead;
    case ContentHandlerError::DiskEjected:
        return QVPC::Signal::ErrorDiskEjected;
    case ContentHandlerError::ParentalLevel:
        return QVPC::Signal::ErrorParentalLevel;
    case ContentHandlerError::InvalidRegion:
        return QVPC::Signal::ErrorInvalidRegion;
    case ContentHandlerError::CopyProtection:
        return QVPC::Signal::ErrorCopyProtection;
    case ContentHandlerError::OutOfVideoMemory:
        return QVPC::Signal::ErrorOutOfVideoMemory;
    default:
        return QVPC::Signal::ErrorUnknown;
    }
}
