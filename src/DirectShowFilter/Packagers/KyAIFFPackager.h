// Turns audio into the bytes of an AIFF file. The samples are not reordered: they have to arrive big-endian.
#pragma once

#include "DirectShowFilter/Packagers/PcmFilePackager.h"
#include "Public/AudioPackagers.h"

class CKyAIFFPackagerOutputPin final : public CPcmFileOutputPin
{
public:
    using CPcmFileOutputPin::CPcmFileOutputPin;
};

class CKyAIFFPackagerFilter : public WithInterfaces<CPcmFilePackager, IKyAIFFPackagerSetDuration>
{
public:
    static HRESULT CreateAIFFPackager(IBaseFilter** ppFilter);

    CKyAIFFPackagerFilter() : WithInterfaces(CLSID_KyAIFFPackager)
    {
        CreatePins<CTransformInputPin, CKyAIFFPackagerOutputPin>(*this);
    }

    STDMETHODIMP SetDuration(LONGLONG duration) override;

protected:
    std::vector<BYTE> MakeHeader(const FileLayout& layout, std::optional<ULONGLONG> dataSize) const override;
};
