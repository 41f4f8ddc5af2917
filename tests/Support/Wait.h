// Waiting and apartments.
#pragma once

#include <chrono>
#include <functional>

namespace Support
{
// Long enough for a machine under full load.
inline constexpr std::chrono::milliseconds kTimeout = std::chrono::seconds(30);

// False on time-out. Dispatches the thread's messages meanwhile, as a host does.
[[nodiscard]] bool WaitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = kTimeout);

// Runs the body on a new thread in a single-threaded apartment, and waits for it.
void RunInSta(const std::function<void()>& body);
} // namespace Support
