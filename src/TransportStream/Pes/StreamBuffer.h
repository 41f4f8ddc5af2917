// The queue between a stream's packets and its output pin. Its owner serialises the calls.
#pragma once

#include "TransportStream/Psi/ByteBuffer.h"

#include <deque>
#include <memory>
#include <optional>
#include <vector>

// Samples are closed near this size, which is also that of the pins' buffers.
inline constexpr size_t kLargestSampleSize = 2 * 1024 * 1024;

// The memory that delivered samples kept for reuse may hold together. A spare keeps the memory of the largest sample it
// has held, so a limit on their number alone would let the rare large pictures of a long stream gather in all of them,
// and the longer the stream, the more. This much keeps two or three pictures of broadcast video, enough that the input
// allocates a few dozen times in four minutes of a 15 Mbit/s stream; more only raised the peak of long streams. A
// sample that does not fit is freed.
inline constexpr size_t kMostSpareCapacity = 256 * 1024;

struct CRefTimeBuffer : CBufferT<65536>
{
    std::optional<int64_t> time; // 100 ns units
    bool bDiscontinuity = false;
};

using SamplePtr = std::unique_ptr<CRefTimeBuffer>;

class CStreamBuffer
{
public:
    // A time or a discontinuity starts a new sample. False when a sample had to be cut because it grew too large. The
    // arguments come by reference: a copy of values that the caller has only just written is slow, and this runs for
    // every packet.
    bool Add(const ByteSpan& bytes, const std::optional<int64_t>& time, bool bDiscontinuity);

    void CloseOpenSample();
    void SetEndOfStream();
    void Reset();

    size_t GetCount() const { return m_complete.size(); }
    size_t GetOpenSize() const { return m_pOpen ? m_pOpen->Size() : 0; }
    size_t GetSpareCapacity() const { return m_spareCapacity; } // In bytes, at most kMostSpareCapacity.

    // The oldest complete sample, or null.
    SamplePtr Pop();

    // Whether the stream has ended and every sample has been taken.
    bool IsAtEnd() const { return m_bEndOfStream && m_complete.empty(); }

    // Takes a delivered sample back, so that its memory serves again, or frees it when the spares hold enough.
    void Recycle(SamplePtr pSample);

private:
    void Open(std::optional<int64_t> time, bool bDiscontinuity);

    SamplePtr m_pOpen;
    std::deque<SamplePtr> m_complete;
    std::vector<SamplePtr> m_spare;
    size_t m_spareCapacity = 0; // Of the samples in m_spare.
    bool m_bEndOfStream = false;
};
