// What a cycle of the soak run works on: one open medium, in the component or in a bare graph.
#pragma once

#include "Platform/Com/Com.h"

#include <memory>

namespace Soak
{
enum class Medium
{
    Audio,
    Video,
    Tv
};

struct Scene
{
    Medium medium;
    const wchar_t* pszFile; // For TV, what the channel serves.
    bool windowless;
    bool shutsDownAtOnce; // Without removing the handler first.
};

// Any thread calls any method at any time, also during and after Close. A call may fail; it must only come back.
// An amount is a random number from 0 up to 1.
class Subject
{
public:
    virtual ~Subject() = default;

    virtual void Play(double) = 0;
    virtual void Pause(double) = 0;
    virtual void Stop(double) = 0;
    virtual void Seek(double amount) = 0;
    virtual void SetSpeed(double amount) = 0;
    virtual void Resize(double amount) = 0;
    virtual void ChangeSetting(double amount) = 0;
    virtual void Query(double) = 0;
    virtual void Close() = 0;
};

// Both throw when the medium does not open.
std::unique_ptr<Subject> OpenInComponent(const Scene& scene, HWND hWnd);
std::unique_ptr<Subject> OpenInBareGraph(const Scene& scene, HWND hWnd);

void Require(HRESULT hr, const char* pszWhat);

template <class T, size_t count>
const T& Pick(const T (&choices)[count], double amount)
{
    return choices[static_cast<size_t>(amount * count)];
}

// Some lie past the end of the media.
inline LONGLONG PositionFor(double amount)
{
    return static_cast<LONGLONG>(amount * 22'000'000);
}

inline RECT AreaFor(double amount)
{
    return {0, 0, static_cast<LONG>(amount * 320), static_cast<LONG>(amount * 240)};
}
} // namespace Soak
