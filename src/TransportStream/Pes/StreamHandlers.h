// A stream handler collects the packets of one selected PID into samples. Its owner serialises the calls.
#pragma once

#include "TransportStream/Pes/PayloadExtractor.h"
#include "TransportStream/Pes/StreamBuffer.h"
#include "TransportStream/Pes/StreamClock.h"

class CStreamHandlerBase
{
public:
    explicit CStreamHandlerBase(uint16_t pid) : m_pid(pid) {}

    uint16_t GetPid() const { return m_pid; }
    CStreamBuffer& Samples() { return m_samples; }
    const CStreamBuffer& Samples() const { return m_samples; }

protected:
    CStreamBuffer m_samples;

private:
    const uint16_t m_pid;
};

// Video or audio: a sample runs from one PES packet with a time stamp to the next.
class CMediaStreamHandler : public CStreamHandlerBase
{
public:
    // Where decoding can start, at first and after a gap.
    enum class SyncPoint
    {
        AnyPesPacket,
        SequenceHeader
    };

    using CStreamHandlerBase::CStreamHandlerBase;

    // False when a sample had to be cut because it grew too large.
    bool ProcessPacket(const CTsPacketHeader& packet, SyncPoint syncPoint, CStreamClock& clock);

    // Drops the samples and waits for a sync point; the continuity and the time stamps are still followed.
    void Reset();

private:
    CTransportStreamPayloadExtractor m_extractor;
    bool m_bSynchronised = false;
    bool m_bDiscontinuity = false; // For the next sample.
};

// A sample is all the whole packets that came since the last one was taken.
class CTeletextHandler : public CStreamHandlerBase
{
public:
    using CStreamHandlerBase::CStreamHandlerBase;

    // Teletext holds the input back only where it is the one stream fed, so that beside video or audio packets that
    // nobody takes are dropped in the end.
    void ProcessPacket(ByteSpan packet);
    SamplePtr GetNextSample();
};
