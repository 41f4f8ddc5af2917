// The factory of the TV handler. It accepts the TV stream source type, and nothing else.
#pragma once

#include "ContentHandlerBase/ContentHandlerFactoryBase.h"

class CQVPCTVStreamContentHandlerFactory : public CContentHandlerFactoryBase<IQVPCContentHandlerFactory>
{
public:
    using CContentHandlerFactoryBase::TestCreateContentHandler;
    STDMETHODIMP TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType, BSTR bstrSourceType, BSTR bstrOutputType,
                                          VARIANT_BOOL* pbCanCreate) override;
    STDMETHODIMP GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs) override;
    STDMETHODIMP GetAvailableSourceTypesForURI(BSTR bstrURI, IQVCFConstStringList** ppSourceTypes) override;

private:
    bool CanPlay(IQVPCMediaSource* pSource) override;
    HRESULT CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler) override;
};
