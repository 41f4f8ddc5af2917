// The object through which the host reads the file writer's queue, from any thread.
#pragma once

#include "DirectShowFilter/KyCustomFileWriter/CustomVoduRidurudFileWriter.h"

// Holds the writer it was created with through a counted pointer, so the queue outlives any other
// user of the writer for as long as the host keeps this object.
class CCustomVoduRidurudFileWriterSequentialReader : public CComObjectRootEx<CComMultiThreadModel>,
                                                     public IQVPCSequentialReader
{
public:
    BEGIN_COM_MAP(CCustomVoduRidurudFileWriterSequentialReader)
        COM_INTERFACE_ENTRY(IQVPCSequentialReader)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pMarshaler)
    END_COM_MAP()

    explicit CCustomVoduRidurudFileWriterSequentialReader(CCustomVoduRidurudFileWriter& writer) : m_pWriter(&writer) {}

    HRESULT FinalConstruct();
    void FinalRelease();

    STDMETHODIMP Read(BYTE* pBuffer, LONG size, LONG* pRead, LONG timeoutMs) override;
    STDMETHODIMP IsEndOfStream(VARIANT_BOOL* pAtEnd) override;

private:
    static constexpr auto kLogCategory = LogCategory::Helper;

    // Being const, it ties the reader to one writer for its whole life.
    const CComPtr<CCustomVoduRidurudFileWriter> m_pWriter;
    // Queries for IMarshal are passed on to this object through the map above; while it is null
    // they fail with E_NOINTERFACE.
    CComPtr<IUnknown> m_pMarshaler;
};
