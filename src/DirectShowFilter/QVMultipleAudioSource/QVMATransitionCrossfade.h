// The linear crossfade of 16-bit PCM.
#pragma once

#include "DirectShowFilter/QVMultipleAudioSource/SequenceFormat.h"

// Blends a stretch of a fade that lasts for duration frames, from the fade's frame at position on. The three spans have
// the same size. The weight moves with every frame, so it does not matter how a fade is cut into stretches.
void Crossfade(std::span<const int16_t> from, std::span<const int16_t> to, std::span<int16_t> output, size_t channels,
               LONGLONG position, LONGLONG duration);

class CQVMATransitionCrossfade : public CComObjectRootEx<CComMultiThreadModel>, public IQVMAAudioTransition
{
public:
    BEGIN_COM_MAP(CQVMATransitionCrossfade)
        COM_INTERFACE_ENTRY(IQVMAAudioTransition)
    END_COM_MAP()

    static HRESULT Create(IQVMAAudioTransition** ppTransition);

    STDMETHODIMP SetDuration(LONGLONG frames) override;
    STDMETHODIMP SetFormat(LONG sampleRate, LONG channels, LONG bitsPerSample) override;
    STDMETHODIMP Process(LONGLONG position, LONG frames, IQVCFConstVoidPointerHolder* pFrom,
                         IQVCFConstVoidPointerHolder* pTo, IQVCFConstVoidPointerHolder* pOutput) override;

private:
    LONGLONG m_duration = 0;
    SequenceFormat m_format;
};
