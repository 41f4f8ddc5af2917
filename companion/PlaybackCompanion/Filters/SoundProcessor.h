// "Zolt Sound Processor": gives integer PCM for any uncompressed audio, in a fixed format when one is set, and
// amplifies it.
#pragma once

#include "Filters/PcmDelivery.h"
#include "Outside/AudioProcessing.h"
#include "Platform/Filters/TransformFilter.h"

class CSoundProcessor : public WithInterfaces<CTransformFilter, IKySoundProcConfig>
{
public:
    CSoundProcessor();

    // IKySoundProcConfig. The format can change only while the output is unconnected.
    STDMETHODIMP SetOutputFormat(const void* pWaveFormatEx) override;
    STDMETHODIMP FixOutputFormat(BOOL fixed) override;
    STDMETHODIMP SetAmpFactor(float factor) override;
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved7() override { return E_NOTIMPL; }

    HRESULT CheckInputType(const CMediaType* pInput) override;
    HRESULT CheckTransform(const CMediaType* pInput, const CMediaType* pOutput) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;
    HRESULT Receive(IMediaSample* pSample) override;
    HRESULT EndOfStream() override;
    HRESULT EndFlush() override;

protected:
    // Not reached: one input sample may make any number of output samples, so Receive does the work.
    HRESULT Transform(IMediaSample*, IMediaSample*) override { return E_UNEXPECTED; }
    HRESULT StopStreaming() override;

private:
    bool HasFixedType() const { return m_fixedTypeEnabled && m_fixedType.IsValid(); }

    // Both change only under the filter lock, while the output is unconnected.
    CMediaType m_fixedType;
    bool m_fixedTypeEnabled = false;

    std::optional<CPcmDelivery> m_delivery; // Guarded by the receive lock; exists once the pins do.
};
