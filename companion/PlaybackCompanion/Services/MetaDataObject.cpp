/*
 * Metadata travels here as a plain ContentProperties value, taken either from a stream by the
 * extractor or from another object by its snapshot. StoreContentProperties then writes that value
 * into any target through COM interfaces alone, so the target need not be a CMetaDataObject.
 * General properties go into the container the target already has, while each stream gets a newly
 * appended one.
 */
#include "Services/MetaDataObject.h"

#include "Foundation/Metadata/PropertyContainerAccessor.h"

namespace
{

HRESULT Store(const PropertyMap& properties, IQVCFPropertyContainer* pTarget)
{
    const CPropertyContainerAccessor target(pTarget);
    for (const auto& [name, value] : properties)
    {
        const long* pNumber = std::get_if<long>(&value);
        const bool stored = pNumber ? target.SetLong(name.c_str(), *pNumber)
                                    : target.SetString(name.c_str(), std::get<std::wstring>(value).c_str());
        QV_RETURN_IF_FALSE(stored, E_FAIL);
    }
    return S_OK;
}

} // namespace

HRESULT StoreContentProperties(const ContentProperties& content, IQVDSMetaData* pTarget)
try
{
    QV_RETURN_IF_NULL(pTarget);
    CComPtr<IQVCFPropertyContainer> pProperties;
    QV_RETURN_IF_FAILED(pTarget->GetGeneralMetaData(&pProperties));
    QV_RETURN_IF_FAILED(Store(content.general, pProperties));

    // A target without the streams interface is accepted as long as the content has no streams.
    // Otherwise it fails, though its general properties are written by then.
    const CComQIPtr<IQVDSMetaDataStreams> pStreams(pTarget);
    for (const PropertyMap& stream : content.streams)
    {
        QV_RETURN_IF_FALSE(pStreams, E_NOINTERFACE);
        QV_RETURN_IF_FAILED(pStreams->AppendStream(&pProperties));
        QV_RETURN_IF_FAILED(Store(stream, pProperties));
    }
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CMetaDataObject::FinalConstruct()
{
    // The general container exists from here on and is never replaced, so the other methods use it
    // without a check or a lock.
    QV_RETURN_IF_FAILED(CFreeThreadedObject::FinalConstruct());
    return CreateComObject(&m_pGeneral);
}

STDMETHODIMP CMetaDataObject::GetGeneralMetaData(IQVCFPropertyContainer** ppProperties)
{
    return m_pGeneral.CopyTo(ppProperties);
}

STDMETHODIMP CMetaDataObject::GetStreamMetaData(long lIndex, IQVCFPropertyContainer** ppProperties)
{
    QV_CLEAR_OUT(ppProperties);
    const ObjectLock lock(this);
    QV_RETURN_IF_FALSE(lIndex >= 0 && lIndex < std::ssize(m_streams), E_INVALIDARG);
    return m_streams[lIndex].CopyTo(ppProperties);
}

STDMETHODIMP CMetaDataObject::GetStreamCount(long* plCount)
{
    QV_RETURN_IF_NULL_OUT(plCount);
    const ObjectLock lock(this);
    *plCount = static_cast<long>(m_streams.size());
    return S_OK;
}

STDMETHODIMP CMetaDataObject::CopyTo(IQVDSMetaData* pTarget)
try
{
    // The snapshot is complete before the target is called, so this object's lock is not held
    // during the calls, and copying an object onto itself works from a fixed list.
    return StoreContentProperties(Snapshot(), pTarget);
}
QV_CATCH_RETURN()

STDMETHODIMP CMetaDataObject::AppendStream(IQVCFPropertyContainer** ppProperties)
try
{
    QV_CLEAR_OUT(ppProperties);
    CComPtr<CPropertyContainer> pStream;
    QV_RETURN_IF_FAILED(CreateComObject(&pStream));

    const ObjectLock lock(this);
    // The caller gets the stored container itself, so what it writes later becomes part of this
    // object.
    return m_streams.emplace_back(pStream).CopyTo(ppProperties);
}
QV_CATCH_RETURN()

ContentProperties CMetaDataObject::Snapshot() const
{
    const ObjectLock lock(this);
    ContentProperties content{m_pGeneral->Snapshot()};
    for (const CComPtr<CPropertyContainer>& pStream : m_streams)
        content.streams.push_back(pStream->Snapshot());
    return content;
}

STDMETHODIMP CMetaDataObjectFactory::CreateMetaDataObject(IQVDSMetaData** ppMetaData)
{
    return CreateComObjectAs<CMetaDataObject>(ppMetaData);
}

// The first argument, the wanted keys, is ignored. When reading fails, the target stays untouched.
STDMETHODIMP CMetaDataExtractor::ExtractFromStream(IQVCFStringList*, IStream* pStream, IQVDSMetaData* pMetaData)
{
    ContentProperties content;
    QV_RETURN_IF_FAILED(ReadContentProperties(pStream, content));
    return StoreContentProperties(content, pMetaData);
}
