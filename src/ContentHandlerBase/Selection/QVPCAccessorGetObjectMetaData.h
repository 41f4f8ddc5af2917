// A data-service metadata accessor that always answers with the one metadata object it was given.
#pragma once

#include "ContentHandlerBase/Selection/Results.h"
#include "Outside/DataService.h"

class CQVPCAccessorGetObjectMetaData : public CComObjectRootEx<CComMultiThreadModel>,
                                       public IQVDSGetObjectMetaData,
                                       public IQVDSGetObjectMetaData2
{
public:
    static HRESULT CreateInstance(IQVDSMetaData* pMetaData, IQVDSGetObjectMetaData** ppAccessor)
    {
        QV_PASS_FAILURE(PresetOut(ppAccessor));
        return pMetaData ? CreateComObjectAs<CQVPCAccessorGetObjectMetaData>(ppAccessor, pMetaData) : E_POINTER;
    }

    explicit CQVPCAccessorGetObjectMetaData(IQVDSMetaData* pMetaData) : m_pMetaData(pMetaData) {}

    BEGIN_COM_MAP(CQVPCAccessorGetObjectMetaData)
        COM_INTERFACE_ENTRY(IQVDSGetObjectMetaData)
        COM_INTERFACE_ENTRY(IQVDSGetObjectMetaData2)
    END_COM_MAP()

    STDMETHODIMP GetObjectMetaData(DWORD, IQVDSMetaData** ppMetaData) override
    {
        return m_pMetaData.CopyTo(ppMetaData);
    }
    STDMETHODIMP GetObjectMetaData(DWORD dwFlags, IQVCFConstStringList*, IQVDSMetaData** ppMetaData) override
    {
        return GetObjectMetaData(dwFlags, ppMetaData);
    }

private:
    const CComPtr<IQVDSMetaData> m_pMetaData;
};
