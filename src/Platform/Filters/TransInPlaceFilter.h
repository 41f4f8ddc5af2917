// The base of filters that look at or change samples as they pass, with one media type on both pins. The neighbours
// share an allocator where they can; otherwise each sample is copied once.
#pragma once

#include "Platform/Filters/TransformFilter.h"

class CTransInPlaceFilter : public CTransformFilter
{
public:
    HRESULT CheckTransform(const CMediaType* pInput, const CMediaType* pOutput) override;
    HRESULT GetMediaType(int position, CMediaType* pType) override;
    HRESULT DecideBufferSize(IMemAllocator* pAllocator, ALLOCATOR_PROPERTIES* pRequest) override;
    HRESULT Receive(IMediaSample* pSample) override;

protected:
    CTransInPlaceFilter(const CLSID& classId, bool modifiesData);

    // S_FALSE drops the sample.
    virtual HRESULT TransformInPlace(IMediaSample* pSample) = 0;

private:
    class CInputPin;
    class COutputPin;

    HRESULT Transform(IMediaSample* pInput, IMediaSample* pOutput) final;
    bool CanUseInputBuffers() const;

    const bool m_modifiesData;
};
