// Each fuzzer defines Fuzz, and stops with Require where the code under test breaks a promise.
#pragma once

#include "Foundation/Bytes/ByteReader.h"

#include <cstdlib>
#include <string>

void Fuzz(ByteSpan input);

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pData, size_t size)
{
    Fuzz(std::as_bytes(std::span(pData, size)));
    return 0;
}

inline void Require(bool bHolds)
{
    if (!bHolds)
        std::abort();
}

// One character a byte; 0xFF announces any UTF-16 code unit.
inline std::wstring AsText(ByteSpan input)
{
    std::wstring text;
    for (ByteReader reader(input); !reader.Empty();)
        text += reader.Match("\xFF") ? reader.U16BE() : reader.U8();
    return text;
}
