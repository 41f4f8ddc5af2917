// An early return that logs nothing: for code below the logger, and for the refusals that are part of connecting pins.
#pragma once

#define RETURN_IF_FAILED(...)                                                                                          \
    do                                                                                                                 \
    {                                                                                                                  \
        if (const HRESULT failure = (__VA_ARGS__); FAILED(failure))                                                    \
            return failure;                                                                                            \
    } while (false)
