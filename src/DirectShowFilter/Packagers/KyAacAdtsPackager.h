// Turns raw AAC frames into an ADTS stream, by putting a header in front of each.
#pragma once

#include "DirectShowFilter/Packagers/ByteStreamPackager.h"

class CKyAacAdtsPackagerOutputPin final : public CByteStreamOutputPin
{
public:
    using CByteStreamOutputPin::CByteStreamOutputPin;
};

class CKyAacAdtsPackagerOutputFilter : public CByteStreamPackager
{
public:
    static HRESULT CreateAacAdtsPackager(IBaseFilter** ppFilter);

    CKyAacAdtsPackagerOutputFilter();

    HRESULT CheckInputType(const CMediaType* pInput) override;

protected:
    LONG OutputBufferSize(LONG inputBufferSize) const override;
    HRESULT StartStreaming() override;
    HRESULT Transform(IMediaSample* pInput, IMediaSample* pOutput) override;

private:
    LONGLONG m_bytePosition = 0; // Guarded by the receive lock.
};
