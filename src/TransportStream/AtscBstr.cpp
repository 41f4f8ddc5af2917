#include "TransportStream/AtscBstr.h"

std::optional<std::wstring> DecodeAnsi(std::string_view text)
{
    // No code page makes more code units than it reads bytes.
    const int size = static_cast<int>(text.size());
    std::wstring wide(text.size(), L'\0');
    wide.resize(MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), size, wide.data(), size));
    return wide.empty() ? std::nullopt : std::optional(wide);
}

CComBSTR MultipleStringToBstr(ByteSpan bytes)
{
    const AtscSegment segment = FirstSegmentOf(bytes, DecodeAnsi);
    return segment ? CComBSTR(*segment) : CComBSTR();
}

CComBSTR Utf16BeToBstr(ByteSpan bytes)
{
    return CComBSTR(DecodeUtf16Be(bytes));
}
