// A source filter that pushes a prepared list of samples, and can seek in it.
#pragma once

#include "Platform/Filters/SeekingForwarder.h"
#include "Platform/Filters/Source.h"

#include <optional>
#include <vector>

namespace Support
{
struct TestSample
{
    std::vector<BYTE> data;
    std::optional<REFERENCE_TIME> start;
    REFERENCE_TIME stop = 0;
    bool discontinuity = false;
    std::optional<CMediaType> newType;
    bool syncPoint = false; // As received; the source marks every sample.
};

// Cuts audio into samples that follow each other in time from 0.
std::vector<TestSample> AudioSamples(const WAVEFORMATEX& format, std::span<const BYTE> data, size_t framesPerSample);

// Bytes in which no stretch of a few bytes comes twice.
std::vector<BYTE> NoiseBytes(size_t count);

// An uncompressed FORMAT_VideoInfo type at 25 frames a second. A subtype that is not RGB gives its FourCC.
CMediaType MakeVideoType(const GUID& subtype, LONG width, LONG height, WORD bitsPerPixel);

// A seek goes on with the first sample that ends after the position. The rest of IMediaSeeking is E_NOTIMPL.
class CTestSourcePin : public SeekingForwarder<CSourceStream>
{
public:
    CTestSourcePin(CSource& filter, std::vector<CMediaType> types, std::vector<TestSample> samples);

    STDMETHODIMP GetCapabilities(DWORD* pCapabilities) override;
    STDMETHODIMP IsFormatSupported(const GUID* pFormat) override
    {
        return *pFormat == TIME_FORMAT_MEDIA_TIME ? S_OK : S_FALSE;
    }
    STDMETHODIMP GetDuration(LONGLONG* pDuration) override;
    STDMETHODIMP GetStopPosition(LONGLONG* pStop) override { return GetDuration(pStop); }
    STDMETHODIMP GetCurrentPosition(LONGLONG* pCurrent) override { return ReturnValue(pCurrent, m_position.load()); }
    STDMETHODIMP SetPositions(LONGLONG* pCurrent, DWORD currentFlags, LONGLONG* pStop, DWORD stopFlags) override;

    HRESULT CheckMediaType(const CMediaType* pType) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override { return ProposeTypes(position, m_types, pType); }
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;

    // Gives the pin the interfaces of an object that has the pin as its owner.
    void Extend(std::unique_ptr<CUnknown> pExtension) { m_pExtension = std::move(pExtension); }
    HRESULT NonDelegatingQueryInterface(REFIID iid, void** ppObject) override
    {
        const HRESULT hr = SeekingForwarder::NonDelegatingQueryInterface(iid, ppObject);
        return FAILED(hr) && m_pExtension ? m_pExtension->NonDelegatingQueryInterface(iid, ppObject) : hr;
    }

    // How many samples have been handed to the downstream pin, or are being handed to it.
    size_t SentCount() const { return m_sentCount; }

protected:
    HRESULT GetUpstreamSeeking(IMediaSeeking**) override { return E_NOTIMPL; }
    HRESULT GetMediaType(CMediaType* pType) override { return GetMediaType(0, pType); }
    HRESULT OnThreadStartPlay() override;
    HRESULT FillBuffer(IMediaSample* pSample) override;

private:
    const std::vector<CMediaType> m_types;
    const std::vector<TestSample> m_samples;
    std::atomic<LONGLONG> m_position = 0;
    std::atomic<size_t> m_sentCount = 0;
    size_t m_next = 0;
    std::unique_ptr<CUnknown> m_pExtension;
};

// Starts with one pin, "Out0".
class CTestSource : public CSource
{
public:
    explicit CTestSource(const CMediaType& type, std::vector<TestSample> samples = {});
    explicit CTestSource(std::vector<CMediaType> types, std::vector<TestSample> samples = {},
                         const CLSID& classId = CLSID_NULL);

    CTestSourcePin& AddOutput(std::vector<CMediaType> types, std::vector<TestSample> samples = {});
    CTestSourcePin& Output(int index = 0) const { return static_cast<CTestSourcePin&>(*GetPin(index)); }
};
} // namespace Support
