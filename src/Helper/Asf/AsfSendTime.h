// Finds the send time that the Windows Media reader cannot cope with: that of an ASF stream's first data packet, when
// the packet has several payloads and the time has its highest bit set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>

namespace Asf
{
inline constexpr size_t kSendTimeSize = 4;

enum class Verdict
{
    NeedsRepair,
    NeedsNoRepair, // Also a stream that is no ASF at all.
    Malformed,
};

struct SendTimeSearch
{
    Verdict verdict;
    uint64_t offset = 0; // Of the send time that needs repair.
};

// Fills the buffer from the given position of the stream; false unless all bytes came.
using ReadAt = std::function<bool(uint64_t offset, std::span<std::byte> buffer)>;

// Only ever moves forwards, so it ends on any stream of finite length.
SendTimeSearch FindSendTime(const ReadAt& readAt);
} // namespace Asf
