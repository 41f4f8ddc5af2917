// The opening of a COM method with several out-parameters.
#pragma once

// Zeroes every output that is given; false when one is missing.
template <class... Values>
bool ZeroOutputs(Values*... pOutputs)
{
    ((pOutputs ? void(*pOutputs = {}) : void()), ...);
    return (pOutputs && ...);
}
