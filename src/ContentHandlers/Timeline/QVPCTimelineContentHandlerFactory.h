// The factory of the timeline handler. It accepts a timeline source that holds an editing engine's timeline, and a file
// source that names a project file.
#pragma once

#include "ContentHandlerBase/ContentHandlerFactoryBase.h"

class CQVPCTimelineContentHandlerFactory : public CContentHandlerFactoryBase<IQVPCContentHandlerFactory2>
{
public:
    using CContentHandlerFactoryBase::CreateContentHandler;
    using CContentHandlerFactoryBase::TestCreateContentHandler;

    STDMETHODIMP CreateContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget,
                                      IQVPCAdvancedContentHandler** ppHandler) override;

    STDMETHODIMP GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs) override;
    STDMETHODIMP GetAvailableSourceTypesForURI(BSTR bstrURI, IQVCFConstStringList** ppSourceTypes) override;

    // Requests by strings must name the timeline source type, also for a project file.
    STDMETHODIMP TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType, BSTR bstrSourceType, BSTR bstrOutputType,
                                          VARIANT_BOOL* pbCanCreate) override;
    STDMETHODIMP TestCreateContentHandler2(IQVDSDirectory* pDirectory, BSTR bstrEntryId, BSTR bstrMediaType,
                                           BSTR bstrSourceType, BSTR bstrOutputType,
                                           VARIANT_BOOL* pbCanCreate) override;
    STDMETHODIMP CreateContentHandler2(IQVDSDirectory*, BSTR, BSTR, BSTR, BSTR, IQVPCContentHandler**) override
    {
        return E_NOTIMPL;
    }

private:
    bool CanPlay(IQVPCMediaSource* pSource) override;
    HRESULT CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler) override;
};
