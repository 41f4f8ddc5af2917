/*
 * Keeps one property container for the file as a whole and an ordered list of them for its
 * streams, and hands them out as counted references. A stream's index is its place in the list, so
 * an insertion or removal shifts the streams behind it.
 */
#include "Foundation/Metadata/MetaDataContainerImpl.h"

#include "Platform/Com/Errors.h"

namespace KyMetaData
{

HRESULT CMetaDataContainerImpl::GetGeneralPropertyContainer(IPropertyContainer** ppProperties)
{
    return m_pGeneral.CopyTo(ppProperties);
}

HRESULT CMetaDataContainerImpl::GetStreamContainerCount(long* pCount)
{
    if (!pCount)
        return E_POINTER;
    *pCount = static_cast<long>(m_streams.size());
    return S_OK;
}

HRESULT CMetaDataContainerImpl::GetStreamPropertyContainer(long index, IPropertyContainer** ppProperties)
{
    if (!ppProperties)
        return E_POINTER;
    *ppProperties = nullptr;
    return HasStream(index) ? m_streams[index].CopyTo(ppProperties) : E_INVALIDARG;
}

HRESULT CMetaDataContainerImpl::InsertStream(long index)
try
{
    const CComPtr<IPropertyContainer> pStream = new CPropertyContainerImpl;
    // An index out of range appends instead of failing: with two streams, both 5 and -1 put the
    // new one at 2.
    m_streams.insert(HasStream(index) ? m_streams.begin() + index : m_streams.end(), pStream);
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CMetaDataContainerImpl::RemoveStream(long index)
{
    if (!HasStream(index))
        return E_INVALIDARG;
    m_streams.erase(m_streams.begin() + index);
    return S_OK;
}

HRESULT CMetaDataContainerImpl::Clear()
{
    // Emptied before it is let go, since a caller may still hold a reference to it.
    for (const CComPtr<IPropertyContainer>& pStream : m_streams)
        pStream->Clear();
    m_streams.clear();
    return m_pGeneral->Clear();
}

} // namespace KyMetaData

KyMetaData::IMetaDataContainer* CreateMetaDataContainer() noexcept
try
{
    return new KyMetaData::CMetaDataContainerImpl;
}
catch (const std::bad_alloc&)
{
    return nullptr;
}
