// Small ASF streams, built by hand.
#pragma once

#include "Platform/Com/Com.h"

#include <shlwapi.h>

#include <cstring>
#include <vector>

namespace AsfBytes
{
using Bytes = std::vector<BYTE>;

inline constexpr DWORD kHeader = 0x75B22630;
inline constexpr DWORD kData = 0x75B22636;
inline constexpr DWORD kOther = 0x12345678;

inline Bytes operator+(Bytes first, const Bytes& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

// An object of the given length that claims the given size.
inline Bytes Object(DWORD kind, size_t length, ULONGLONG size)
{
    const GUID id{kind, 0x668E, 0x11CF, {0xA6, 0xD9, 0x00, 0xAA, 0x00, 0x62, 0xCE, 0x6C}};
    Bytes bytes(length, 0xEE);
    std::memcpy(bytes.data(), &id, sizeof(id));
    std::memcpy(bytes.data() + sizeof(id), &size, sizeof(size));
    return bytes;
}

// The packet starts at offset 120.
inline Bytes WithFirstPacket(const Bytes& packet)
{
    return Object(kHeader, 30, 30) + Object(kOther, 40, 40) + Object(kData, 50, 1000) + packet;
}

// Its send time is at offset 122.
inline Bytes NeedingRepair()
{
    return WithFirstPacket({0x01, 0x5D, 0x11, 0x22, 0x33, 0x84, 0xAA, 0xBB});
}

inline CComPtr<IStream> StreamOf(const Bytes& bytes)
{
    CComPtr<IStream> pStream;
    pStream.Attach(SHCreateMemStream(bytes.data(), static_cast<UINT>(bytes.size())));
    return pStream;
}

inline Bytes ReadAt(IStream* pStream, LONGLONG offset, ULONG count)
{
    Bytes bytes(count);
    pStream->Seek({.QuadPart = offset}, STREAM_SEEK_SET, nullptr);
    pStream->Read(bytes.data(), count, &count);
    bytes.resize(count);
    return bytes;
}
} // namespace AsfBytes
