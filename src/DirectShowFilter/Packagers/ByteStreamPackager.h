// What all packagers share: their output is a byte stream, in samples whose times are offsets in the file.
#pragma once

#include "Platform/Filters/TransformFilter.h"
#include "RuntimeLogger/Log.h"

class CByteStreamPackager : public CTransformFilter
{
public:
    HRESULT CheckTransform(const CMediaType*, const CMediaType*) override { return S_OK; }
    HRESULT GetMediaType(int position, CMediaType* pType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;

    const CMediaType& OutputType() const { return m_outputType; }

protected:
    static constexpr auto kLogCategory = LogCategory::Helper;

    CByteStreamPackager(const CLSID& classId, const GUID& outputSubtype);

    virtual LONG OutputBufferSize(LONG inputBufferSize) const { return inputBufferSize; }

    // Makes the target's data the prefix followed by the source's data; E_FAIL when they do not fit.
    static HRESULT Copy(IMediaSample* pSource, IMediaSample* pDest, std::span<const BYTE> prefix = {});

    // Stamps a sample that starts at the given offset, and returns its length.
    static LONG StampWithOffsets(IMediaSample* pSample, LONGLONG offset);

private:
    const CMediaType m_outputType;
};

// Accepts the packager's one output type.
class CByteStreamOutputPin : public CTransformOutputPin
{
public:
    explicit CByteStreamOutputPin(CByteStreamPackager& packager) : CTransformOutputPin(packager), m_packager(packager)
    {
    }

    HRESULT CheckMediaType(const CMediaType* pType) override;

private:
    CByteStreamPackager& m_packager;
};
