/*
 * Ends a graph by passing each sample's PCM data to a registered callback. The input pin proposes
 * PCM audio in general, while CheckMediaType admits only the default sequence format. Registration
 * and delivery share one lock, so the callback cannot change during a call.
 */
#include "DirectShowFilter/QVMultipleAudioSource/KyMultipleAudioInternalSinkFilter.h"

#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"

namespace
{

class CKyMultipleAudioInternalSinkInputPin : public CRendererInputPin
{
public:
    explicit CKyMultipleAudioInternalSinkInputPin(CBaseRenderer& sink)
        : CRendererInputPin(sink, L"Zolt Audio Sample Grabber Sink Input Pin")
    {
    }

    HRESULT GetMediaType(int position, CMediaType* pType) override
    {
        // Leaves rate, channels and sample size open; CheckMediaType decides on those.
        CMediaType anyPcm(MEDIATYPE_Audio, MEDIASUBTYPE_PCM);
        anyPcm.formattype = FORMAT_WaveFormatEx;
        return ProposeSingleType(position, anyPcm, pType);
    }
};

} // namespace

HRESULT CKyMultipleAudioInternalSinkFilter::Create(IBaseFilter** ppFilter)
{
    return CreateUnknown<CKyMultipleAudioInternalSinkFilter>(ppFilter);
}

CKyMultipleAudioInternalSinkFilter::CKyMultipleAudioInternalSinkFilter() : WithInterfaces(GUID_NULL)
{
    CreatePin<CKyMultipleAudioInternalSinkInputPin>(*this);
}

STDMETHODIMP CKyMultipleAudioInternalSinkFilter::RegisterCallback(IZoltAudioSampleGrabberCallback* pCallback, LONG)
{
    // Waits for a delivery in progress. Once a null registration returns, the former callback is
    // no longer called, and its owner may go away.
    const std::scoped_lock lock(m_callbackLock);
    m_pCallback = pCallback;
    return S_OK;
}

HRESULT CKyMultipleAudioInternalSinkFilter::CheckMediaType(const CMediaType* pType)
{
    if (!pType)
        return E_POINTER;
    const auto* pFormat = FormatAs<WAVEFORMATEX>(*pType);
    if (!pFormat || pType->majortype != MEDIATYPE_Audio || pType->subtype != MEDIASUBTYPE_PCM ||
        pType->formattype != FORMAT_WaveFormatEx)
        return S_FALSE;

    // The extensible tag is accepted too, as the subtype has already been found to be PCM.
    const bool isPcm = pFormat->wFormatTag == WAVE_FORMAT_PCM || pFormat->wFormatTag == WAVE_FORMAT_EXTENSIBLE;
    return isPcm && kDefaultSequenceFormat.Describes(*pFormat) ? S_OK : S_FALSE;
}

HRESULT CKyMultipleAudioInternalSinkFilter::DoRenderSample(IMediaSample* pSample)
{
    const auto* pFormat = FormatAs<WAVEFORMATEX>(Input().CurrentMediaType());
    const std::span<const BYTE> data = SampleData(pSample);

    const std::scoped_lock lock(m_callbackLock);
    // Without a callback or data the sample is dropped and still counts as rendered.
    if (m_pCallback && pFormat && !data.empty())
        m_pCallback->ReceiveSamples(pFormat, static_cast<ULONG>(data.size() / pFormat->nBlockAlign), data.data());
    return S_OK;
}
