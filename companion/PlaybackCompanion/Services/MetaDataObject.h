// The metadata of one media object, the factory of empty ones, and the extractor that fills them from a stream.
#pragma once

#include "Outside/DataService.h"
#include "Services/PropertyContainer.h"
#include "Services/Service.h"

class CMetaDataObject : public CFreeThreadedObject, public IQVDSMetaData, public IQVDSMetaDataStreams
{
public:
    BEGIN_COM_MAP(CMetaDataObject)
        COM_INTERFACE_ENTRY(IQVDSMetaData)
        COM_INTERFACE_ENTRY(IQVDSMetaDataStreams)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    HRESULT FinalConstruct();

    STDMETHODIMP GetGeneralMetaData(IQVCFPropertyContainer** ppProperties) override;
    STDMETHODIMP GetStreamMetaData(long lIndex, IQVCFPropertyContainer** ppProperties) override;
    STDMETHODIMP GetStreamCount(long* plCount) override;
    STDMETHODIMP CopyTo(IQVDSMetaData* pTarget) override;
    QV_RESERVED_SLOT(6)
    QV_RESERVED_SLOT(7)
    QV_RESERVED_SLOT(8)

    STDMETHODIMP AppendStream(IQVCFPropertyContainer** ppProperties) override;

private:
    ContentProperties Snapshot() const;

    CComPtr<CPropertyContainer> m_pGeneral;
    std::vector<CComPtr<CPropertyContainer>> m_streams;
};

// Writes the general properties over the target's, and appends the streams.
HRESULT StoreContentProperties(const ContentProperties& content, IQVDSMetaData* pTarget);

class CMetaDataObjectFactory : public CFreeThreadedObject, public IMetaDataObjectFactory
{
public:
    BEGIN_COM_MAP(CMetaDataObjectFactory)
        COM_INTERFACE_ENTRY(IMetaDataObjectFactory)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    STDMETHODIMP CreateMetaDataObject(IQVDSMetaData** ppMetaData) override;
};

class CMetaDataExtractor : public CFreeThreadedObject, public IMetaDataExtractor
{
public:
    BEGIN_COM_MAP(CMetaDataExtractor)
        COM_INTERFACE_ENTRY(IMetaDataExtractor)
        COM_INTERFACE_ENTRY_FREE_THREADED()
    END_COM_MAP()

    // Stores all that it finds: none of it costs more than the wanted keys do.
    STDMETHODIMP ExtractFromStream(IQVCFStringList* pWantedKeys, IStream* pStream, IQVDSMetaData* pMetaData) override;
    QV_RESERVED_SLOT(3)
    QV_RESERVED_SLOT(4)
    QV_RESERVED_SLOT(5)
    QV_RESERVED_SLOT(6)
};
