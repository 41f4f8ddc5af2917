// A renderer that keeps the samples it renders. A flush forgets them, as a real renderer drops what it has queued.
#pragma once

#include "Platform/Filters/BaseRenderer.h"
#include "Support/TestSource.h"

#include <functional>

namespace Support
{
class CRecordingSink : public CBaseRenderer
{
public:
    // Takes what matches the partial type; by default everything.
    explicit CRecordingSink(CMediaType accepted = {}, const CLSID& classId = CLSID_NULL);

    std::vector<TestSample> Samples() const;
    size_t SampleCount() const;

    // The data of all samples, end to end.
    std::vector<BYTE> Bytes() const;

    int FlushCount() const { return m_flushCount; } // Of end-flushes.
    int BeginFlushCount() const { return m_beginFlushCount; }

    // Called, once set in a stopped graph, as a flush begins; a failure that it returns refuses the flush.
    void OnBeginFlush(std::function<HRESULT()> hook) { m_onBeginFlush = std::move(hook); }
    // Called, once set in a stopped graph, after the sink's own end of a flush; a failure that it returns is the
    // end-flush's result, though the sink no longer flushes.
    void OnEndFlush(std::function<HRESULT()> hook) { m_onEndFlush = std::move(hook); }
    int EndOfStreamCount() const { return m_endOfStreamCount; }

protected:
    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT DoRenderSample(IMediaSample* pSample) override;

private:
    class CInputPin;

    const CMediaType m_accepted;
    std::atomic<int> m_flushCount = 0;
    std::atomic<int> m_beginFlushCount = 0;
    std::function<HRESULT()> m_onBeginFlush;
    std::function<HRESULT()> m_onEndFlush;
    std::atomic<int> m_endOfStreamCount = 0;
    mutable std::mutex m_samplesLock;
    std::vector<TestSample> m_samples;
};
} // namespace Support
