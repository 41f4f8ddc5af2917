// What the selections of audio files and Audio CDs share to answer IQVPCRTGetCurrentItemAccessor.
#pragma once

#include "Outside/AudioCDNavigatorText.h"
#include "Outside/DataService.h"
#include "Platform/Com/Com.h"

#include <functional>
#include <optional>
#include <string>

// Calls `read` with a buffer and its size, doubling the buffer until the text fits. Empty when a call fails.
std::wstring ReadGrowingText(const std::function<HRESULT(WCHAR* pszText, long* plLength)>& read);

// The four texts are empty for a null source.
namespace AlbumText
{
std::wstring DiscTitle(IAudioCDNavigatorText* pSource);
std::wstring DiscCreator(IAudioCDNavigatorText* pSource);
std::wstring TrackTitle(IAudioCDNavigatorText* pSource, long lTrack);
std::wstring TrackCreator(IAudioCDNavigatorText* pSource, long lTrack);
} // namespace AlbumText

struct TrackDescription
{
    std::wstring album;
    std::wstring title;
    std::wstring creator;
    std::optional<long> number;
};

HRESULT CreateEmptyMetaData(IQVDSMetaData** ppMetaData);
// What is empty in the description stays as the metadata has it.
HRESULT WriteTrackMetaData(const TrackDescription& track, IQVDSMetaData* pMetaData);

// The whole of GetCurrentItemAccessor but for the metadata, which `getMetaData` supplies.
HRESULT HandOutMetaDataAccessor(BSTR bstrAccessorName, VARIANT* pvarAccessor,
                                const std::function<HRESULT(IQVDSMetaData**)>& getMetaData);
