// ATSC texts as the BSTRs that the demultiplexer hands out.
#pragma once

#include "Platform/Com/ComBSTR.h"
#include "TransportStream/Psi/AtscText.h"

// In the calling thread's ANSI code page; an EightBitDecoder.
std::optional<std::wstring> DecodeAnsi(std::string_view text);

CComBSTR MultipleStringToBstr(ByteSpan bytes);
CComBSTR Utf16BeToBstr(ByteSpan bytes);
