/*
 * Plays a fixed list of samples through a push source and makes test data for it. On a start or
 * seek, OnThreadStartPlay picks the first sample due at m_position; FillBuffer then sends one
 * sample a call, with times relative to that position, until the list ends. The list itself is
 * never changed, so it can be replayed from any position.
 */
#include "Support/TestSource.h"

#include "Platform/Filters/Samples.h"

#include <random>

namespace Support
{
std::vector<TestSample> AudioSamples(const WAVEFORMATEX& format, std::span<const BYTE> data, size_t framesPerSample)
{
    // Times come from the byte offset and not from a running sum, so rounding errors do not add up
    // and each stop equals the next start. At 192000 bytes a second, offset 1920 is 10 ms.
    const auto timeAt = [&](size_t offset) {
        return static_cast<LONGLONG>(offset) * kUnitsPerSecond / format.nAvgBytesPerSec;
    };
    std::vector<TestSample> samples;
    for (size_t offset = 0, end = 0; offset < data.size(); offset = end)
    {
        // The last sample may be shorter. framesPerSample must be above 0, or the offset would
        // never advance.
        end = std::min(offset + framesPerSample * format.nBlockAlign, data.size());
        samples.push_back({{data.begin() + offset, data.begin() + end}, timeAt(offset), timeAt(end)});
    }
    return samples;
}

std::vector<BYTE> NoiseBytes(size_t count)
{
    std::vector<BYTE> bytes(count);
    // The generator has its default seed, so every call gives the same sequence.
    std::ranges::generate(bytes, [random = std::minstd_rand()]() mutable { return static_cast<BYTE>(random() >> 8); });
    return bytes;
}

CMediaType MakeVideoType(const GUID& subtype, LONG width, LONG height, WORD bitsPerPixel)
{
    // A FourCC subtype is one that can be rebuilt from its first field alone; others are described
    // as BI_RGB.
    const bool isFourCC = subtype == FourCCSubtype(subtype.Data1);
    // A negative height marks a top-down picture and must not make the size negative. 320 x 240 at
    // 12 bits gives 115200 bytes.
    const auto size = static_cast<DWORD>(width * std::abs(height) * bitsPerPixel / 8);
    VIDEOINFOHEADER info{.AvgTimePerFrame = kUnitsPerSecond / 25};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER),          width, height, 1, bitsPerPixel,
                      isFourCC ? subtype.Data1 : BI_RGB, size};

    CMediaType type(MEDIATYPE_Video, subtype);
    type.SetFormatFrom(FORMAT_VideoInfo, info);
    type.lSampleSize = size;
    return type;
}

CTestSourcePin::CTestSourcePin(CSource& filter, std::vector<CMediaType> types, std::vector<TestSample> samples)
    : SeekingForwarder(filter, L"Out" + std::to_wstring(filter.GetPinCount())), m_types(std::move(types)),
      m_samples(std::move(samples))
{
}

STDMETHODIMP CTestSourcePin::GetCapabilities(DWORD* pCapabilities)
{
    return ReturnValue(pCapabilities, AM_SEEKING_CanSeekAbsolute | AM_SEEKING_CanSeekForwards |
                                          AM_SEEKING_CanSeekBackwards | AM_SEEKING_CanGetDuration);
}

STDMETHODIMP CTestSourcePin::GetDuration(LONGLONG* pDuration)
{
    // Takes the last sample to end last, so the list must be in order of time.
    return ReturnValue(pDuration, m_samples.empty() ? 0 : m_samples.back().stop);
}

STDMETHODIMP CTestSourcePin::SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG*, DWORD)
{
    // Other kinds of move, and the stop position, are accepted without effect.
    if ((currentFlags & AM_SEEKING_PositioningBitsMask) == AM_SEEKING_AbsolutePositioning)
        FlushAndRestart([&] { m_position = *pCurrent; });
    return S_OK;
}

HRESULT CTestSourcePin::CheckMediaType(const CMediaType* pType)
{
    return std::ranges::count(m_types, *pType) ? S_OK : S_FALSE;
}

HRESULT CTestSourcePin::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    // Each sample must fit in one buffer; starting at 1 keeps the request above zero for an empty
    // list.
    size_t size = 1;
    for (const TestSample& sample : m_samples)
        size = std::max(size, sample.data.size());
    return RequestBuffers(pAllocator, pRequest, 2, static_cast<LONG>(size));
}

HRESULT CTestSourcePin::OnThreadStartPlay()
{
    // A sample without a start time is always due. With samples 0-100 and 100-200, position 150
    // picks the second; if none is due, m_next equals the size and the stream ends at once.
    const auto isDue = [this](const TestSample& sample) { return !sample.start || sample.stop > m_position; };
    m_next = std::ranges::find_if(m_samples, isDue) - m_samples.begin();
    DeliverNewSegment(m_position, MAXLONGLONG, 1.0);
    return S_OK;
}

HRESULT CTestSourcePin::FillBuffer(IMediaSample* pSample)
{
    if (m_next == m_samples.size())
        return S_FALSE;

    // A copy, because the times are rebased below: after a seek to 150, a sample 100-200 goes out
    // as -50 to 50.
    TestSample sample = m_samples[m_next++];
    if (sample.start)
        pSample->SetTime(&(*sample.start -= m_position), &(sample.stop -= m_position));
    if (sample.newType)
        pSample->SetMediaType(&*sample.newType);
    pSample->SetSyncPoint(TRUE);
    pSample->SetDiscontinuity(sample.discontinuity);
    ++m_sentCount;
    return SetSampleData(pSample, sample.data);
}

CTestSource::CTestSource(const CMediaType& type, std::vector<TestSample> samples)
    : CTestSource(std::vector{type}, std::move(samples))
{
}

CTestSource::CTestSource(std::vector<CMediaType> types, std::vector<TestSample> samples, const CLSID& classId)
    : CSource(classId)
{
    AddOutput(std::move(types), std::move(samples));
}

CTestSourcePin& CTestSource::AddOutput(std::vector<CMediaType> types, std::vector<TestSample> samples)
{
    return AddPin<CTestSourcePin>(*this, std::move(types), std::move(samples));
}
} // namespace Support
