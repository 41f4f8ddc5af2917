/*
 * Turns the command line into Options, or into nothing when an argument is refused. ParseOptions
 * takes name and value pairs off the front until one argument, the file, is left; ParseOption
 * stores each value once RendererNamed or ParseNumber has accepted it.
 */
#include "Options.h"

#include "Public/Ids/Settings.h"

#include <cmath>
#include <cwchar>

namespace
{
const wchar_t* RendererNamed(std::wstring_view name)
{
    using namespace QVPC::SettingValues::VideoRenderer;
    if (name == L"evr")
        return EnhancedVideoRenderer;
    if (name == L"vmr9")
        return VideoMixingRenderer9;
    return name == L"vmr7" ? VideoMixingRenderer7 : nullptr;
}

bool ParseNumber(const wchar_t* text, double& number)
{
    wchar_t* end = nullptr;
    number = std::wcstod(text, &end);
    // The number must fill the whole text, so "1.5x" fails with end at the x. The comparison also
    // refuses NaN, infinity and an overflow, which wcstod turns into HUGE_VAL.
    return end != text && *end == L'\0' && std::abs(number) < 1e9;
}

bool ParseOption(std::wstring_view name, const wchar_t* value, Options& options)
{
    if (name == L"--renderer")
        return (options.renderer = RendererNamed(value)) != nullptr;
    if (name == L"--start")
        return ParseNumber(value, options.start) && options.start >= 0.0;
    if (name == L"--speed")
        return ParseNumber(value, options.speed);
    if (name == L"--snapshot")
        return !(options.snapshot = value).empty();
    return false;
}
} // namespace

std::optional<Options> ParseOptions(std::span<wchar_t* const> arguments)
{
    Options options;
    for (; arguments.size() > 2; arguments = arguments.subspan(2))
    {
        if (!ParseOption(arguments[0], arguments[1], options))
            return std::nullopt;
    }
    // Two left means a pair without a file, none an empty command line.
    if (arguments.size() != 1)
        return std::nullopt;
    options.file = arguments[0];
    return options;
}
