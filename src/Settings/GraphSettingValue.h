// A setting's value with a mark that tells the engine whether it still has to apply it to the graph.
#pragma once

#include <utility>

template <typename T>
struct CGraphSettingValue
{
    void Set(T newValue)
    {
        if (value != newValue)
        {
            value = newValue;
            changed = true;
        }
    }

    T value;
    bool changed = true; // Set at first, so that a new graph gets every value. Only the engine clears it.
};

// Clears the marks of all the values and tells whether any was set.
template <typename... Values>
bool TakeChanges(Values&... values)
{
    return (static_cast<int>(std::exchange(values.changed, false)) | ...) != 0;
}

// The limits and the default that a setting was registered with.
struct SettingRange
{
    double minimum;
    double defaultValue;
    double maximum;
};
