// Where a media target sends the picture. Without an output type it goes into the target's window.
#pragma once

namespace QVPC::OutputType
{
inline constexpr wchar_t SequentialStream[] = L"QVPC.OutputType.SequentialStream..{C9EE1C32-E304-4902-86BD-C69D7A75350E}";
inline constexpr wchar_t SurfaceAllocatorVMR9[] =
    L"QVPC.OutputType.SurfaceAllocator.VMR9..{694C5E25-9400-46c3-8BF5-4E31498F8651}";
inline constexpr wchar_t D3D9Surface[] = L"QVPC.OutputType.D3D9Surface..{2EEB3AAF-004F-47a4-8918-FB1554D4DD6E}";
} // namespace QVPC::OutputType
