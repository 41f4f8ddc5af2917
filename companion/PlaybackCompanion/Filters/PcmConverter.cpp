/*
 * Runs PCM through the system's resampler, a Media Foundation transform. Open sets both formats
 * and makes one output sample, which is used again for each output. Convert feeds whole frames,
 * then collects until the resampler asks for more. Feed and Collect count the bytes in and out,
 * and from these Drain works out how much sound is still owed.
 */
#include "Filters/PcmConverter.h"

#include "Filters/PcmFormats.h"
#include "RuntimeLogger/Log.h"

#include <wmcodecdsp.h>

namespace
{

constexpr DWORD kOutputBufferFrames = 16384;
constexpr DWORD kDrainFrames = 2048; // Longer than any resampling filter.

// The byte rate is worked out from rate and frame size, not taken from the format.
HRESULT MakeResamplerType(const CMediaType& type, IMFMediaType** ppType)
{
    const WAVEFORMATEX& format = *GetWaveFormat(type);
    const std::pair<const GUID&, UINT32> numbers[] = {
        {MF_MT_AUDIO_NUM_CHANNELS, format.nChannels},
        {MF_MT_AUDIO_CHANNEL_MASK, ChannelMaskOf(type)},
        {MF_MT_AUDIO_SAMPLES_PER_SECOND, format.nSamplesPerSec},
        {MF_MT_AUDIO_BITS_PER_SAMPLE, format.wBitsPerSample},
        {MF_MT_AUDIO_BLOCK_ALIGNMENT, format.nBlockAlign},
        {MF_MT_AUDIO_AVG_BYTES_PER_SECOND, format.nSamplesPerSec * format.nBlockAlign},
        {MF_MT_ALL_SAMPLES_INDEPENDENT, TRUE},
    };

    CComPtr<IMFMediaType> pType;
    QV_RETURN_IF_FAILED(MFCreateMediaType(&pType));
    QV_RETURN_IF_FAILED(pType->SetGUID(MF_MT_MAJOR_TYPE, MFMediaType_Audio));
    QV_RETURN_IF_FAILED(pType->SetGUID(MF_MT_SUBTYPE, type.subtype));
    for (const auto& [key, value] : numbers)
        QV_RETURN_IF_FAILED(pType->SetUINT32(key, value));
    return pType.CopyTo(ppType);
}

HRESULT MakeSample(DWORD size, IMFSample** ppSample, IMFMediaBuffer** ppBuffer)
{
    QV_RETURN_IF_FAILED(MFCreateSample(ppSample));
    QV_RETURN_IF_FAILED(MFCreateMemoryBuffer(size, ppBuffer));
    return (*ppSample)->AddBuffer(*ppBuffer);
}

} // namespace

HRESULT CPcmConverter::Open(const CMediaType& input, const CMediaType& output)
{
    m_input = *GetWaveFormat(input);
    m_output = *GetWaveFormat(output);

    CComPtr<IMFMediaType> pInputType;
    CComPtr<IMFMediaType> pOutputType;
    QV_RETURN_IF_FAILED(MakeResamplerType(input, &pInputType));
    QV_RETURN_IF_FAILED(MakeResamplerType(output, &pOutputType));
    QV_RETURN_IF_FAILED(m_pResampler.CoCreateInstance(CLSID_CResamplerMediaObject));
    QV_RETURN_IF_FAILED(m_pResampler->SetInputType(0, pInputType, 0));
    QV_RETURN_IF_FAILED(m_pResampler->SetOutputType(0, pOutputType, 0));
    // Holds 16384 frames, which is 65536 bytes for 16-bit stereo. Longer output comes in several
    // rounds of Collect.
    return MakeSample(kOutputBufferFrames * m_output.nBlockAlign, &m_pOutputSample, &m_pOutputBuffer);
}

HRESULT CPcmConverter::Convert(std::span<const BYTE> input, std::vector<BYTE>& output)
{
    // Bytes after the last whole frame are dropped, not kept for the next call: of 10 bytes in
    // frames of 4, 8 are used.
    input = input.first(input.size() - input.size() % m_input.nBlockAlign);
    if (input.empty())
        return S_OK;

    // Collecting after each feed empties the resampler, which may otherwise refuse the next input.
    QV_RETURN_IF_FAILED(Feed(input));
    return Collect(output);
}

HRESULT CPcmConverter::Drain(std::vector<BYTE>& output)
{
    // Not every resampler knows the drain command, but silence pushes the last frames out of all of them.
    const ULONGLONG frames = m_bytesIn / m_input.nBlockAlign * m_output.nSamplesPerSec / m_input.nSamplesPerSec;
    // One second at 44100 Hz owes 48000 frames at 48000 Hz, or 192000 bytes in frames of 4. This
    // must be worked out before the silence is fed, as Feed counts that too.
    const ULONGLONG total = frames * m_output.nBlockAlign;
    if (total <= m_bytesOut)
        return S_OK;

    // OUTPUT may already hold sound, so the missing bytes are added to its present size.
    const size_t finalSize = output.size() + static_cast<size_t>(total - m_bytesOut);
    // Samples of 8 bits are unsigned and silent at 0x80; the other types are silent at zero.
    const std::vector<BYTE> silence(kDrainFrames * m_input.nBlockAlign, m_input.wBitsPerSample == 8 ? 0x80 : 0);
    QV_RETURN_IF_FAILED(Convert(silence, output));
    // Cuts off the silence that came through, but never lengthens the output if the resampler gave
    // less than expected.
    output.resize(std::min(output.size(), finalSize));
    return S_OK;
}

HRESULT CPcmConverter::Feed(std::span<const BYTE> input)
{
    // A new sample each time, as the resampler may keep it.
    const auto size = static_cast<DWORD>(input.size());
    CComPtr<IMFSample> pSample;
    CComPtr<IMFMediaBuffer> pBuffer;
    QV_RETURN_IF_FAILED(MakeSample(size, &pSample, &pBuffer));

    BYTE* pBytes = nullptr;
    QV_RETURN_IF_FAILED(pBuffer->Lock(&pBytes, nullptr, nullptr));
    std::copy_n(input.data(), input.size(), pBytes);
    pBuffer->Unlock();
    // A new buffer has a current length of 0, and the resampler would see no data in it.
    QV_RETURN_IF_FAILED(pBuffer->SetCurrentLength(size));

    m_bytesIn += size;
    return m_pResampler->ProcessInput(0, pSample, 0);
}

HRESULT CPcmConverter::Collect(std::vector<BYTE>& output)
{
    for (;;)
    {
        // The same buffer serves each round, so the length of the last output has to go first.
        QV_RETURN_IF_FAILED(m_pOutputBuffer->SetCurrentLength(0));
        MFT_OUTPUT_DATA_BUFFER result{.pSample = m_pOutputSample};
        DWORD status = 0;
        const HRESULT hr = m_pResampler->ProcessOutput(0, 1, &result, &status);
        // The normal way out of the loop: all that was ready has been taken.
        if (hr == MF_E_TRANSFORM_NEED_MORE_INPUT)
            return S_OK;
        QV_RETURN_IF_FAILED_EXPR(hr);

        BYTE* pBytes = nullptr;
        DWORD size = 0;
        QV_RETURN_IF_FAILED(m_pOutputBuffer->Lock(&pBytes, nullptr, &size));
        // Runs at the end of each round, before the resampler writes to the buffer again, and also
        // if the insertion throws.
        const ScopeExit unlock([this] { m_pOutputBuffer->Unlock(); });
        output.insert(output.end(), pBytes, pBytes + size);
        m_bytesOut += size;
    }
}
