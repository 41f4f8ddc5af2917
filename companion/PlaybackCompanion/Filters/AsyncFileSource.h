// "Zolt File Source (Async.)": offers a stream or a file to a splitter that pulls its bytes.
#pragma once

#include "Outside/SourceFilters.h"
#include "Platform/Filters/BaseFilter.h"

class CStreamReaderPin;

class CAsyncFileSource
    : public WithInterfaces<CBaseFilter, IZoltIStreamFileSource, IZoltIStreamFileSourceFlag, IFileSourceFilter>
{
public:
    CAsyncFileSource();

    // IZoltIStreamFileSource
    STDMETHODIMP OpenStream(IStream* pStream, const AM_MEDIA_TYPE* pMediaType) override;

    // IZoltIStreamFileSourceFlag. A network stream is read like any other.
    STDMETHODIMP SetFlag(LONG, LONG) override { return S_OK; }

    // IFileSourceFilter
    STDMETHODIMP Load(LPCOLESTR fileName, const AM_MEDIA_TYPE* pMediaType) override;
    STDMETHODIMP GetCurFile(LPOLESTR* pFileName, AM_MEDIA_TYPE* pMediaType) override;

private:
    // Guarded by the filter lock. The pin appears with the stream, which is opened once.
    CStreamReaderPin* m_pOutput = nullptr;
    std::wstring m_fileName;
};
