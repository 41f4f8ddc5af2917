/*
 * Puts an ADTS header in front of each incoming AAC sample and stamps the result with its byte
 * offsets in the stream. The header is made anew for each sample from the input's current media
 * type and the payload size. The running byte position starts at zero with every run.
 */
#include "DirectShowFilter/Packagers/KyAacAdtsPackager.h"

#include "DirectShowFilter/Packagers/FileHeaders.h"
#include "Public/AudioPackagers.h"

namespace
{

constexpr GUID kAacSubtype = FourCCSubtype(MAKEFOURCC('m', 'p', '4', 'a'));
constexpr LONG kSmallestOutputBuffer = 4095;

// The block of the AAC encoder, which begins with a wave format whatever its format type says.
constexpr size_t kEncoderFormatSize = 90;

WaveFields AudioFormatOf(const CMediaType& type)
{
    // A block that is too short for its format type is not read at all; the header then claims
    // 44.1 kHz stereo.
    const size_t needed = type.formattype == FORMAT_WaveFormatEx ? kShortestWaveFormat : kEncoderFormatSize;
    if (type.Format().size() < needed)
        return {.channels = 2, .samplesPerSecond = 44100};
    return ReadWaveFields(type.Format());
}

} // namespace

HRESULT CKyAacAdtsPackagerOutputFilter::CreateAacAdtsPackager(IBaseFilter** ppFilter)
{
    return CreateUnknown<CKyAacAdtsPackagerOutputFilter>(ppFilter);
}

CKyAacAdtsPackagerOutputFilter::CKyAacAdtsPackagerOutputFilter()
    : CByteStreamPackager(CLSID_KyAacAdtsPackager, kAacSubtype)
{
    CreatePins<CTransformInputPin, CKyAacAdtsPackagerOutputPin>(*this);
}

HRESULT CKyAacAdtsPackagerOutputFilter::CheckInputType(const CMediaType* pInput)
{
    const bool isAac = pInput->majortype == MEDIATYPE_Audio && pInput->subtype == kAacSubtype;
    return isAac && pInput->formattype != GUID_NULL ? S_OK : S_FALSE;
}

LONG CKyAacAdtsPackagerOutputFilter::OutputBufferSize(LONG inputBufferSize) const
{
    // Adding in 64 bits keeps a huge input size from overflowing. 1000 becomes 4095, 6000 becomes
    // 6007 and 9000 becomes 8191.
    return static_cast<LONG>(std::clamp<LONGLONG>(LONGLONG{inputBufferSize} + LONG{kAdtsHeaderSize},
                                                  kSmallestOutputBuffer, kLongestAdtsFrame));
}

HRESULT CKyAacAdtsPackagerOutputFilter::StartStreaming()
{
    m_bytePosition = 0;
    return S_OK;
}

HRESULT CKyAacAdtsPackagerOutputFilter::Transform(IMediaSample* pInput, IMediaSample* pOutput)
{
    const auto payloadSize = static_cast<size_t>(pInput->GetActualDataLength());
    // The frame length field has 13 bits and includes the header. A negative length turns into a
    // huge size_t and fails here too.
    QV_RETURN_IF_FALSE(payloadSize <= kLongestAdtsFrame - kAdtsHeaderSize, E_FAIL);

    const WaveFields format = AudioFormatOf(Input().CurrentMediaType());
    QV_RETURN_IF_FAILED(Copy(pInput, pOutput, MakeAdtsHeader(format.samplesPerSecond, format.channels, payloadSize)));
    // The position moves only after the copy has succeeded, by header and payload together.
    m_bytePosition += StampWithOffsets(pOutput, m_bytePosition);
    return S_OK;
}
