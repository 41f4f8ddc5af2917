#include "DirectShowFilter/QVMultipleAudioSource/QVMAAudioSequenceEmpty.h"

#include "DirectShowFilter/QVMultipleAudioSource/QVVoidPointerHolder.h"

#include <algorithm>

HRESULT CQVMAAudioSequenceEmpty::Create(LONGLONG length, IQVMAAudioSampleSequence** ppSequence)
{
    return CreateComObjectAs<CQVMAAudioSequenceEmpty>(ppSequence, length);
}

STDMETHODIMP CQVMAAudioSequenceEmpty::GetFormat(LONG* pSampleRate, LONG* pChannels, LONG* pBitsPerSample)
{
    return kDefaultSequenceFormat.Report(pSampleRate, pChannels, pBitsPerSample, kDefaultSequenceFormat);
}

STDMETHODIMP CQVMAAudioSequenceEmpty::Read(LONG frames, IQVCFConstVoidPointerHolder* pBuffer, LONG* pFramesRead)
{
    ReturnValue(pFramesRead, 0);
    std::span<BYTE> buffer;
    RETURN_IF_FAILED(GetHeldFrames(pBuffer, frames, kDefaultSequenceFormat.FrameSize(), buffer));
    RETURN_IF_FAILED(ReturnValue(pFramesRead, std::min<LONGLONG>(frames, m_length - m_position)));

    std::ranges::fill(buffer, BYTE{0});
    m_position += *pFramesRead;
    return S_OK;
}

STDMETHODIMP CQVMAAudioSequenceEmpty::SetPosition(LONGLONG frame)
{
    if (frame < 0 || frame > m_length)
        return E_INVALIDARG;
    m_position = frame;
    return S_OK;
}

STDMETHODIMP CQVMAAudioSequenceEmpty::IsAtEnd(VARIANT_BOOL* pAtEnd)
{
    return ReturnValue(pAtEnd, ToVariantBool(m_position >= m_length));
}
