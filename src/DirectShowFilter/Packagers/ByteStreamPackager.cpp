/*
 * Serves filters that turn samples into a byte stream: it offers a single output type, sizes the
 * output buffer, copies data behind a prefix and stamps it with byte offsets. Copy must come
 * before StampWithOffsets on an output sample, as the stamp relies on the data length that Copy
 * sets.
 */
#include "DirectShowFilter/Packagers/ByteStreamPackager.h"

#include "Platform/Filters/Samples.h"

CByteStreamPackager::CByteStreamPackager(const CLSID& classId, const GUID& outputSubtype)
    : CTransformFilter(classId), m_outputType(MEDIATYPE_Stream, outputSubtype)
{
}

HRESULT CByteStreamPackager::GetMediaType(int position, CMediaType* pType)
{
    return ProposeSingleType(position, m_outputType, pType);
}

HRESULT CByteStreamPackager::DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest)
{
    QV_RETURN_IF_NULL(pRequest);
    ALLOCATOR_PROPERTIES input{};
    // The output size is derived from the input's buffers, so their properties must be known by
    // now.
    QV_RETURN_IF_FAILED(Input().GetAllocatorProperties(&input));

    pRequest->cbAlign = 1;
    return RequestBuffers(pAllocator, pRequest, 1, OutputBufferSize(input.cbBuffer));
}

HRESULT CByteStreamPackager::Copy(IMediaSample* pSource, IMediaSample* pDest, std::span<const BYTE> prefix)
{
    BYTE* pSourceBuffer = nullptr;
    BYTE* pDestBuffer = nullptr;
    // A failure is only logged here; the pointers start as null, so the test below catches it.
    QV_LOG_IF_FAILED_EXPR(pSource->GetPointer(&pSourceBuffer));
    QV_LOG_IF_FAILED_EXPR(pDest->GetPointer(&pDestBuffer));
    QV_RETURN_IF_FALSE(pSourceBuffer && pDestBuffer, E_FAIL);

    const LONG length = pSource->GetActualDataLength();
    const auto prefixLength = static_cast<LONG>(prefix.size());
    // Subtracting the prefix from the capacity avoids an overflow in the sum. A buffer of 100
    // bytes with a prefix of 4 takes up to 96, and a prefix larger than the buffer fails too.
    QV_RETURN_IF_FALSE(length >= 0 && length <= pDest->GetSize() - prefixLength, E_FAIL);
    std::ranges::copy(prefix, pDestBuffer);
    std::copy_n(pSourceBuffer, length, pDestBuffer + prefixLength);

    AM_MEDIA_TYPE* pMediaType = nullptr;
    QV_LOG_IF_FAILED_EXPR(pSource->GetMediaType(&pMediaType));
    // The type is null unless the sample announces a change. pOwned frees it after the call.
    if (const MediaTypePtr pOwned{pMediaType})
        QV_LOG_IF_FAILED_EXPR(pDest->SetMediaType(pMediaType));
    return pDest->SetActualDataLength(prefixLength + length);
}

LONG CByteStreamPackager::StampWithOffsets(IMediaSample* pSample, LONGLONG offset)
{
    const LONG length = pSample->GetActualDataLength();
    // An offset of 1000 and a length of 188 give 1000 to 1188. The returned length lets the caller
    // advance its offset.
    LONGLONG end = offset + length;
    pSample->SetTime(&offset, &end);
    return length;
}

HRESULT CByteStreamOutputPin::CheckMediaType(const CMediaType* pType)
{
    return pType->MatchesPartial(m_packager.OutputType()) ? S_OK : S_FALSE;
}
