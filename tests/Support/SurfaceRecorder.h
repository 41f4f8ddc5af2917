// Stands for a host that composes the video itself: notes what each surface it is handed shows, and when.
#pragma once

#include "Platform/Com/DirectShow.h"
#include "Support/Wait.h"

#include <chrono>
#include <functional>
#include <mutex>
#include <vector>

namespace Support
{
// The pixels of a 32-bit surface of any kind as 0xAARRGGBB, row by row; none when it cannot be read.
std::vector<D3DCOLOR> ReadPixels(IDirect3DSurface9* pSurface);

// While one lives, the presenters make plain Direct3D 9 devices, whose render targets can be locked.
class ScopedPlainDirect3D
{
public:
    ~ScopedPlainDirect3D() { DeleteAtom(m_atom); }

private:
    const ATOM m_atom = AddAtomW(L"{7320472A-1C49-417c-B174-EB555B5FEFAE}");
};

class SurfaceRecorder
{
public:
    struct Frame
    {
        UINT width;
        UINT height;
        COLORREF left; // In the middle of each half.
        COLORREF right;
        std::chrono::steady_clock::time_point time;

        int Number() const; // In numbered.mp4.
    };

    HRESULT Record(IDirect3DSurface9* pSurface);
    std::function<HRESULT(IDirect3DSurface9*)> Callback() { return std::bind_front(&SurfaceRecorder::Record, this); }

    std::vector<Frame> Frames() const;
    [[nodiscard]] bool WaitForFrames(size_t count) const;

    // Which frames of numbered.mp4 were shown, in order. A frame shown again right away counts once.
    std::vector<int> FrameNumbers() const;

private:
    mutable std::mutex m_lock;
    std::vector<Frame> m_frames;
};

// The grey of a frame of numbered.mp4.
inline constexpr int kNumberedFrameCount = 25;
COLORREF NumberedFrameColor(int number);
} // namespace Support
