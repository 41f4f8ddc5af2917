// The metadata container that the metadata library fills. One thread at a time may use it.
#pragma once

#include "Foundation/Metadata/PropertyContainerImpl.h"
#include "Platform/Com/ComPtr.h"

namespace KyMetaData
{

class CMetaDataContainerImpl final : public CCounted<IMetaDataContainer>
{
public:
    HRESULT GetGeneralPropertyContainer(IPropertyContainer** ppProperties) override;
    HRESULT GetStreamContainerCount(long* pCount) override;
    HRESULT GetStreamPropertyContainer(long index, IPropertyContainer** ppProperties) override;
    HRESULT InsertStream(long index) override;
    HRESULT RemoveStream(long index) override;
    HRESULT Clear() override;

private:
    ~CMetaDataContainerImpl() override { Clear(); }
    bool HasStream(long index) const { return index >= 0 && static_cast<size_t>(index) < m_streams.size(); }

    std::vector<CComPtr<IPropertyContainer>> m_streams;
    const CComPtr<IPropertyContainer> m_pGeneral = new CPropertyContainerImpl;
};

} // namespace KyMetaData

// The caller takes the first reference. Null when memory runs out.
KyMetaData::IMetaDataContainer* CreateMetaDataContainer() noexcept;
