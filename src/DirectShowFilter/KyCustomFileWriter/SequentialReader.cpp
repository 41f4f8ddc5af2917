#include "DirectShowFilter/KyCustomFileWriter/SequentialReader.h"

HRESULT CCustomVoduRidurudFileWriterSequentialReader::FinalConstruct()
{
    return CoCreateFreeThreadedMarshaler(GetControllingUnknown(), &m_pMarshaler);
}

void CCustomVoduRidurudFileWriterSequentialReader::FinalRelease()
{
    // With nobody reading, the writer would wait for space for ever.
    QV_LOG_INFO(L"Flushing FiFo buffer");
    m_pWriter->Input().BeginFifoFlush();
}

STDMETHODIMP CCustomVoduRidurudFileWriterSequentialReader::Read(BYTE* pBuffer, LONG size, LONG* pRead, LONG timeoutMs)
{
    QV_RETURN_IF_NULL(pBuffer);

    int read = 0;
    m_pWriter->Input().GetFifo().Read(size, pBuffer, &read, static_cast<DWORD>(timeoutMs));
    if (pRead)
        *pRead = read;
    return read == size ? S_OK : S_FALSE;
}

STDMETHODIMP CCustomVoduRidurudFileWriterSequentialReader::IsEndOfStream(VARIANT_BOOL* pAtEnd)
{
    return ReturnValue(pAtEnd, ToVariantBool(m_pWriter->Input().GetFifo().IsAtEnd()));
}
