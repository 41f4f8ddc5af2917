// Turns audio into the bytes of a RIFF WAVE file.
#pragma once

#include "DirectShowFilter/Packagers/PcmFilePackager.h"
#include "Public/AudioPackagers.h"

class CKyPcmWavPackagerOutputPin final : public CPcmFileOutputPin
{
public:
    using CPcmFileOutputPin::CPcmFileOutputPin;
};

class CKyPcmWavPackagerFilter : public WithInterfaces<CPcmFilePackager, IKyPcmWavPackagerSetDuration>
{
public:
    static HRESULT CreatePcmWavPackager(IBaseFilter** ppFilter);

    CKyPcmWavPackagerFilter() : WithInterfaces(CLSID_KyPcmWavPackager)
    {
        // The output pin keeps a reference to this filter and asks it for the position.
        CreatePins<CTransformInputPin, CKyPcmWavPackagerOutputPin>(*this);
    }

    // In units of 100 ns. Zero or less withdraws the duration, and the header is then rewritten at
    // the end if the stream can seek.
    STDMETHODIMP SetDuration(LONGLONG duration) override;

protected:
    std::vector<BYTE> MakeHeader(const FileLayout& layout, std::optional<ULONGLONG> dataSize) const override;
};
