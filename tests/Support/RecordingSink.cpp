/*
 * Keeps a copy of each sample that reaches rendering and counts the flushes and ends of stream
 * that arrive at the input pin. The nested pin does the counting and calls the test's hooks, while
 * the sink checks types and stores samples. One mutex guards the sample list, since the streaming
 * thread appends to it while a test reads copies.
 */
#include "Support/RecordingSink.h"

#include "Platform/Filters/Samples.h"

namespace Support
{
class CRecordingSink::CInputPin : public CRendererInputPin
{
public:
    explicit CInputPin(CRecordingSink& sink) : CRendererInputPin(sink), m_sink(sink) {}

    STDMETHODIMP BeginFlush() override
    {
        ++m_sink.m_beginFlushCount;
        // The hook runs ahead of the base class, so after its failure the base pin has not begun
        // to flush. The call is counted all the same.
        if (m_sink.m_onBeginFlush)
            RETURN_IF_FAILED(m_sink.m_onBeginFlush());
        return CRendererInputPin::BeginFlush();
    }

    STDMETHODIMP EndFlush() override
    {
        const HRESULT hr = CRendererInputPin::EndFlush();
        {
            // The lock ends with this block, before the hook runs: the mutex is not recursive, and
            // a hook that calls Samples() would otherwise deadlock.
            const std::scoped_lock lock(m_sink.m_samplesLock);
            m_sink.m_samples.clear();
            ++m_sink.m_flushCount;
        }
        return FAILED(hr) || !m_sink.m_onEndFlush ? hr : m_sink.m_onEndFlush();
    }

    STDMETHODIMP EndOfStream() override
    {
        ++m_sink.m_endOfStreamCount;
        return CRendererInputPin::EndOfStream();
    }

private:
    CRecordingSink& m_sink;
};

CRecordingSink::CRecordingSink(CMediaType accepted, const CLSID& classId)
    : CBaseRenderer(classId), m_accepted(std::move(accepted))
{
    CreatePin<CInputPin>(*this);
}

std::vector<TestSample> CRecordingSink::Samples() const
{
    const std::scoped_lock lock(m_samplesLock);
    return m_samples;
}

size_t CRecordingSink::SampleCount() const
{
    const std::scoped_lock lock(m_samplesLock);
    return m_samples.size();
}

std::vector<BYTE> CRecordingSink::Bytes() const
{
    const std::scoped_lock lock(m_samplesLock);
    std::vector<BYTE> bytes;
    for (const TestSample& sample : m_samples)
        bytes.insert(bytes.end(), sample.data.begin(), sample.data.end());
    return bytes;
}

HRESULT CRecordingSink::CheckMediaType(const CMediaType* pType)
{
    return pType->MatchesPartial(m_accepted) ? S_OK : S_FALSE;
}

HRESULT CRecordingSink::DoRenderSample(IMediaSample* pSample)
{
    const auto data = SampleData(pSample);
    TestSample sample{.data = {data.begin(), data.end()},
                      .discontinuity = pSample->IsDiscontinuity() == S_OK,
                      .syncPoint = pSample->IsSyncPoint() == S_OK};
    // A sample without time stamps makes GetTime fail, and start then keeps TestSample's own
    // default.
    if (REFERENCE_TIME start = 0; SUCCEEDED(pSample->GetTime(&start, &sample.stop)))
        sample.start = start;
    if (const MediaTypePtr pType = SampleMediaType(pSample))
        sample.newType = *pType;

    const std::scoped_lock lock(m_samplesLock);
    m_samples.push_back(std::move(sample));
    return S_OK;
}
} // namespace Support
