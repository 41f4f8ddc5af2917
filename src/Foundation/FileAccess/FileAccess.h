// The logged bridge to the data service, for objects that are known by URI.
#pragma once

#include "Outside/DataService.h"
#include "Outside/Ids/DataService.h"
#include "RuntimeLogger/Log.h"

namespace FileAccess
{

inline constexpr auto kLogCategory = LogCategory::Helper;

HRESULT GetObjectMetaDataFromUri(const wchar_t* wszUri, DWORD dwFlags, IQVDSMetaData** ppMetaData);

// The read stream that the data service makes for the URI.
HRESULT OpenDataServiceStream(const wchar_t* wszUri, IStream** ppStream);

// Reads until the count is there or the stream ends. A failure after some bytes gives S_FALSE and those bytes.
HRESULT TryAsHardAsPossibleToReallyGiveMeAllTheBytesIWant(IStream* pStream, void* pBuffer, ULONG ulCount,
                                                          ULONG* pulRead);

} // namespace FileAccess

// Profiles a file-access operation and logs when it fails. Declares its result, hr.
#define QV_FILE_ACCESS_OPERATION()                                                                                     \
    QV_PROFILE_METHOD();                                                                                               \
    HRESULT hr = S_OK;                                                                                                 \
    QV_LOG_FAILURE_ON_EXIT(hr)
