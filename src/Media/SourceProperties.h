// The sizes, duration and audio format of a file source: what the host set, completed from the file's metadata.
#pragma once

#include "Platform/Com/Win32.h"

#include <array>
#include <optional>
#include <string>

struct SourcePropertyRecord
{
    void SetByHost(LONGLONG hostValue)
    {
        value = hostValue;
        bSetByHost = true;
    }

    // Whether it is still worth looking for a value.
    bool IsOpen() const { return !value && !bFetched; }

    std::optional<LONGLONG> value;
    bool bSetByHost = false;
    bool bFetched = false;
};

enum SourcePropertyKey
{
    KeyFinalSize,
    KeyCurrentSize,
    KeyDurationInMs,
    KeySamplingRate,
    KeyNumberOfChannels,
    KeyBitsPerSample,
    SourcePropertyCount
};

class CSourceProperties
{
public:
    SourcePropertyRecord& operator[](SourcePropertyKey key) { return m_records[key]; }

    // Fills the records that have no value, from the local file where there is one. After a success every record counts
    // as fetched; after a failure the values found so far stay.
    HRESULT Gather(const std::wstring& localPath, const std::wstring& uri);

private:
    HRESULT GatherFromFile(const wchar_t* localPath);
    HRESULT GatherFromDataService(const wchar_t* uri);
    void Complete(SourcePropertyKey key, LONGLONG value);
    void SetSizes(LONGLONG size);

    std::array<SourcePropertyRecord, SourcePropertyCount> m_records;
};
