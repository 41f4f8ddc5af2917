/*
 * Media packets go through the extractor, then through a gate that opens at a sync point, and then
 * into the samples. The caller's clock gives them their times. Teletext packets are gathered
 * whole, and their sample is closed only when one is asked for.
 */
#include "TransportStream/Pes/StreamHandlers.h"

#include <utility>

bool CMediaStreamHandler::ProcessPacket(const CTsPacketHeader& packet, SyncPoint syncPoint, CStreamClock& clock)
{
    using namespace std::string_view_literals;
    const ExtractedPayload payload = m_extractor.Extract(packet);
    if (payload.bytes.empty())
        return true;

    // Kept while packets are skipped, so that the first sample after the sync point carries the
    // mark.
    m_bDiscontinuity |= payload.bDiscontinuity;
    if (!m_bSynchronised || payload.bDiscontinuity)
    {
        m_bSynchronised = payload.bUnitStart &&
                          (syncPoint == SyncPoint::AnyPesPacket || ByteReader(payload.bytes).Match("\0\0\1\xB3"sv));
    }
    if (!m_bSynchronised)
        return true;

    const auto time = payload.pts ? std::optional(clock.ConvertTimeStamp(*payload.pts)) : std::nullopt;
    return m_samples.Add(payload.bytes, time, std::exchange(m_bDiscontinuity, false));
}

void CMediaStreamHandler::Reset()
{
    m_bSynchronised = false;
    m_samples.Reset();
}

void CTeletextHandler::ProcessPacket(ByteSpan packet)
{
    if (m_samples.GetOpenSize() + packet.size() <= kLargestSampleSize)
        m_samples.Add(packet, std::nullopt, false);
}

SamplePtr CTeletextHandler::GetNextSample()
{
    m_samples.CloseOpenSample();
    return m_samples.Pop();
}
