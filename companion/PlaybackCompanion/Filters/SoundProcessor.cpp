/*
 * Negotiates the output type and leaves converting, amplifying and sending to m_delivery. The
 * fixed type counts once it is both set and enabled, in either order; until then the output offers
 * integer types derived from the input's connection. Flushing and stopping discard what the
 * converter holds, so that old audio does not run into new.
 */
#include "Filters/SoundProcessor.h"

#include "Filters/PcmFormats.h"
#include "Outside/AudioFilters.h"
#include "RuntimeLogger/Log.h"

CSoundProcessor::CSoundProcessor() : WithInterfaces(CLSID_KySoundProc)
{
    // The pins come first, as m_delivery keeps a reference to the output pin and calls it while
    // being constructed.
    CreatePins(*this);
    m_delivery.emplace(Output());
}

STDMETHODIMP CSoundProcessor::SetOutputFormat(const void* pWaveFormatEx)
try
{
    QV_RETURN_IF_NULL(pWaveFormatEx);
    const CMediaType type = MakeAudioType(*static_cast<const WAVEFORMATEX*>(pWaveFormatEx));
    QV_RETURN_IF_FALSE(IsIntegerPcmAudio(type), E_INVALIDARG);

    const std::scoped_lock lock(FilterLock());
    // A connected output has already agreed on its type, so neither setter may change the choice
    // under it.
    QV_RETURN_IF_FALSE(!Output().IsConnected(), VFW_E_ALREADY_CONNECTED);
    m_fixedType = type;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CSoundProcessor::FixOutputFormat(BOOL fixed)
{
    const std::scoped_lock lock(FilterLock());
    QV_RETURN_IF_FALSE(!Output().IsConnected(), VFW_E_ALREADY_CONNECTED);
    m_fixedTypeEnabled = fixed;
    return S_OK;
}

STDMETHODIMP CSoundProcessor::SetAmpFactor(float factor)
{
    // Zero is allowed and mutes; NaN would pass through the clamping of samples. No lock is
    // needed, as the gain is atomic.
    QV_RETURN_IF_FALSE(std::isfinite(factor) && factor >= 0, E_INVALIDARG);
    m_delivery->SetGain(factor);
    return S_OK;
}

HRESULT CSoundProcessor::CheckInputType(const CMediaType* pInput)
{
    return IsPcmAudio(*pInput) ? S_OK : S_FALSE;
}

HRESULT CSoundProcessor::CheckTransform(const CMediaType*, const CMediaType* pOutput)
{
    return (HasFixedType() ? *pOutput == m_fixedType : IsIntegerPcmAudio(*pOutput)) ? S_OK : S_FALSE;
}

HRESULT CSoundProcessor::GetMediaType(int position, CMediaType* pType)
{
    if (HasFixedType())
        return ProposeSingleType(position, m_fixedType, pType);

    CMediaType input;
    // Without an input connection there is nothing to derive types from and this fails, whereas a
    // fixed type is proposed even then.
    RETURN_IF_FAILED(Input().ConnectionMediaType(input.Put()));
    return ProposeTypes(position, IntegerTypesFor(input), pType);
}

HRESULT CSoundProcessor::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    return CPcmDelivery::DecideBufferSize(Output().CurrentMediaType(), pAllocator, pRequest);
}

HRESULT CSoundProcessor::Receive(IMediaSample* pSample)
{
    return m_delivery->Deliver(pSample, Input().CurrentMediaType());
}

HRESULT CSoundProcessor::EndOfStream()
{
    return m_delivery->DeliverEndOfStream();
}

HRESULT CSoundProcessor::EndFlush()
{
    // Waits for a sample that is being delivered, as the converter must not be reset in the middle
    // of it.
    const std::scoped_lock lock(ReceiveLock());
    m_delivery->Reset();
    return CTransformFilter::EndFlush();
}

HRESULT CSoundProcessor::StopStreaming()
{
    m_delivery->Reset();
    return S_OK;
}
