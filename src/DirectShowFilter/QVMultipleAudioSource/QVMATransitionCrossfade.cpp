#include "DirectShowFilter/QVMultipleAudioSource/QVMATransitionCrossfade.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVVoidPointerHolder.h"

namespace
{

constexpr int kFullWeight = 4096;

std::span<int16_t> AsSamples(std::span<BYTE> bytes)
{
    return {reinterpret_cast<int16_t*>(bytes.data()), bytes.size() / sizeof(int16_t)};
}

} // namespace

void Crossfade(std::span<const int16_t> from, std::span<const int16_t> to, std::span<int16_t> output, size_t channels,
               LONGLONG position, LONGLONG duration)
{
    for (size_t first = 0; first < output.size(); first += channels, ++position)
    {
        const auto weight = static_cast<int>(position * kFullWeight / duration);
        for (size_t i = first; i < first + channels; ++i)
            output[i] = static_cast<int16_t>((from[i] * (kFullWeight - weight) + to[i] * weight) / kFullWeight);
    }
}

HRESULT CQVMATransitionCrossfade::Create(IQVMAAudioTransition** ppTransition)
{
    return CreateComObjectAs<CQVMATransitionCrossfade>(ppTransition);
}

STDMETHODIMP CQVMATransitionCrossfade::SetDuration(LONGLONG frames)
{
    if (frames <= 0)
        return E_INVALIDARG;
    m_duration = frames;
    return S_OK;
}

STDMETHODIMP CQVMATransitionCrossfade::SetFormat(LONG sampleRate, LONG channels, LONG bitsPerSample)
{
    if (sampleRate < 1 || channels < 1 || bitsPerSample != 16)
        return E_INVALIDARG;
    m_format = {sampleRate, channels, bitsPerSample};
    return S_OK;
}

STDMETHODIMP CQVMATransitionCrossfade::Process(LONGLONG position, LONG frames, IQVCFConstVoidPointerHolder* pFrom,
                                               IQVCFConstVoidPointerHolder* pTo, IQVCFConstVoidPointerHolder* pOutput)
{
    if (position < 0 || frames < 0 || position > m_duration - frames)
        return E_INVALIDARG;

    std::span<BYTE> from;
    std::span<BYTE> to;
    std::span<BYTE> output;
    RETURN_IF_FAILED(GetHeldFrames(pFrom, frames, m_format.FrameSize(), from));
    RETURN_IF_FAILED(GetHeldFrames(pTo, frames, m_format.FrameSize(), to));
    RETURN_IF_FAILED(GetHeldFrames(pOutput, frames, m_format.FrameSize(), output));
    Crossfade(AsSamples(from), AsSamples(to), AsSamples(output), m_format.channels, position, m_duration);
    return S_OK;
}
