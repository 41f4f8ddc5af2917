/*
 * Supplies the AIFF header for the shared PCM packager and keeps the announced duration in
 * milliseconds.
 */
#include "DirectShowFilter/Packagers/KyAIFFPackager.h"

#include "Platform/Filters/Samples.h"

HRESULT CKyAIFFPackagerFilter::CreateAIFFPackager(IBaseFilter** ppFilter)
{
    QV_TRACE_METHOD();
    return CreateUnknown<CKyAIFFPackagerFilter>(ppFilter);
}

STDMETHODIMP CKyAIFFPackagerFilter::SetDuration(LONGLONG duration)
{
    StoreDuration(duration / kUnitsPerMillisecond);
    return S_OK;
}

std::vector<BYTE> CKyAIFFPackagerFilter::MakeHeader(const FileLayout& layout, std::optional<ULONGLONG> dataSize) const
{
    const WaveFields format = ReadWaveFields(layout.type.Format());
    // This check has to come first: value_or evaluates AiffDataSize, which divides by the frame
    // size, even when a data size is given. An empty result makes WriteFirstHeader fail.
    if (!CanDescribeAsAiff(format))
        return {};
    return MakeAiffHeader(format, dataSize.value_or(AiffDataSize(format, layout.announcedDuration)), !dataSize);
}
