// The command line.
#pragma once

#include <optional>
#include <span>
#include <string>

inline constexpr char kUsage[] =
    "usage: qvplay [--renderer evr|vmr9|vmr7] [--start SECONDS] [--speed X] [--snapshot OUT.bmp] FILE";

struct Options
{
    std::wstring file;
    const wchar_t* renderer = nullptr; // A value of the renderer setting.
    double start = 0.0;
    double speed = 1.0;
    std::wstring snapshot;
};

// Empty when the arguments make no sense.
std::optional<Options> ParseOptions(std::span<wchar_t* const> arguments);
