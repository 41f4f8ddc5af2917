/*
 * Supplies the RIFF WAVE header for the shared PCM packager and keeps the announced duration in
 * units of 100 ns.
 */
#include "DirectShowFilter/Packagers/KyPcmWavPackager.h"

HRESULT CKyPcmWavPackagerFilter::CreatePcmWavPackager(IBaseFilter** ppFilter)
{
    QV_TRACE_METHOD();
    return CreateUnknown<CKyPcmWavPackagerFilter>(ppFilter);
}

STDMETHODIMP CKyPcmWavPackagerFilter::SetDuration(LONGLONG duration)
{
    StoreDuration(duration);
    return S_OK;
}

std::vector<BYTE> CKyPcmWavPackagerFilter::MakeHeader(const FileLayout& layout, std::optional<ULONGLONG> dataSize) const
{
    const auto block = layout.type.Format();
    const ULONGLONG size = dataSize.value_or(WavDataSize(ReadWaveFields(block), layout.announcedDuration));
    // Alignment follows the layout, not the data size, so both headers of a run have equal length.
    return MakeWavHeader(block, WavPadding(block, layout.announcedDuration > 0), static_cast<uint32_t>(size));
}
