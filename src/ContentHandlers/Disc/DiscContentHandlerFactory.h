// The base of the factories of the disc handlers. They differ only in the requests they accept, which each describes
// as a DiscFamily, and in the handler they create.
#pragma once

#include "ContentHandlerBase/ContentHandlerFactoryBase.h"

#include <string>
#include <vector>

struct DiscFamily
{
    std::vector<LONG> discTypes;
    std::vector<std::wstring> sourceTypes; // In the order in which they are listed for a file URL.
    std::vector<std::wstring> unlistedSourceTypes = {};
    bool bTakesMediaType = true;
    bool bTakesSurfaceAllocator = true;
};

class CDiscContentHandlerFactory : public CContentHandlerFactoryBase<IQVPCContentHandlerFactory>
{
public:
    using CContentHandlerFactoryBase::TestCreateContentHandler;
    STDMETHODIMP TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType, BSTR bstrSourceType, BSTR bstrOutputType,
                                          VARIANT_BOOL* pbCanCreate) override;
    STDMETHODIMP GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs) override;
    STDMETHODIMP GetAvailableSourceTypesForURI(BSTR bstrURI, IQVCFConstStringList** ppSourceTypes) override;

protected:
    explicit CDiscContentHandlerFactory(DiscFamily family) : m_family(std::move(family)) {}

private:
    bool CanPlay(IQVPCMediaSource* pSource) override;
    bool TakesSourceType(std::wstring_view sourceType) const;
    bool TakesOutputType(const wchar_t* pszOutputType) const;

    const DiscFamily m_family;
};
