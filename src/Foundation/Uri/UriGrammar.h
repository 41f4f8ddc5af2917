// Takes a normalised URI text apart. Independent of the platform.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum QVFURI_HOSTNAME_TYPE
{
    QVFURI_HOSTNAME_BASIC = 0, // Any other host text, or none.
    QVFURI_HOSTNAME_DNS = 1,
    QVFURI_HOSTNAME_IPV4 = 2,
    QVFURI_HOSTNAME_IPV6 = 3,
    QVFURI_HOSTNAME_UNPARSED = 4,
    QVFURI_HOSTNAME_NESTED = 16, // "zip:[file:///C:/a.zip]/x": the host is the text in the outer brackets.
};

struct UriParts
{
    std::wstring scheme;
    std::wstring userInfo;
    std::wstring host;
    QVFURI_HOSTNAME_TYPE hostKind = QVFURI_HOSTNAME_BASIC;
    int32_t port = -1; // Negative for none.
    std::wstring pathAndQuery;
    std::wstring path;
    std::wstring query;                 // With its "?".
    std::wstring fragment;              // With its "#".
    std::vector<std::wstring> segments; // Each with the "/" that ends it.
};

// Nothing unless the grammar accepts the whole text. Keeps no state, so any thread may call it.
std::optional<UriParts> ParseUri(std::wstring_view text);
