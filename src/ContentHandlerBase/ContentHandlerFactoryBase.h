// What the built-in content-handler factories share: they keep no state, and make handlers only from source and target
// objects. A factory supplies its decisions and the string-based tests and lists.
#pragma once

#include "Platform/Com/Com.h"
#include "Public/ContentHandlerFactory.h"

// StringInterface is IQVPCContentHandlerFactory or IQVPCContentHandlerFactory2.
template <class StringInterface>
class CContentHandlerFactoryBase : public CComObjectRootEx<CComMultiThreadModel>,
                                   public StringInterface,
                                   public IQVPCAdvancedContentHandlerFactory
{
public:
    // With IQVPCContentHandlerFactory2 as StringInterface, the second entry lets a query for the
    // plain IQVPCContentHandlerFactory succeed too; with the plain interface it merely repeats the
    // first.
    BEGIN_COM_MAP(CContentHandlerFactoryBase)
        COM_INTERFACE_ENTRY(StringInterface)
        COM_INTERFACE_ENTRY(IQVPCContentHandlerFactory)
        COM_INTERFACE_ENTRY(IQVPCAdvancedContentHandlerFactory)
    END_COM_MAP()

    STDMETHODIMP InitializeFactory(IQVPCMediaPlayback*) override { return S_OK; }
    STDMETHODIMP ShutdownFactory() override { return S_OK; }
    // The string overload makes nothing; handlers come from the overload below that takes source
    // and target objects.
    STDMETHODIMP CreateContentHandler(BSTR, BSTR, BSTR, BSTR, IQVPCContentHandler**) override { return E_NOTIMPL; }

    STDMETHODIMP TestCreateContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget,
                                          QVPC_MEDIAPLAYBACK_RESULT* peResult) override
    try
    {
        // The result is set to an error before anything else can fail, so a null source or target,
        // or an exception from CanPlay, leaves it defined.
        if (!peResult)
            return E_POINTER;
        *peResult = QVPC_RESULT_ERROR;
        if (!pSource || !pTarget)
            return E_POINTER;
        *peResult = CanPlay(pSource) ? QVPC_RESULT_OK : QVPC_RESULT_INVALID_SOURCE_TYPE;
        // A source that cannot be played is still a successful test, so the caller has to read
        // *peResult and not just the HRESULT.
        return S_OK;
    }
    QV_CATCH_RETURN()

    STDMETHODIMP CreateContentHandler(IQVPCMediaSource* pSource, IQVPCMediaTarget* pTarget,
                                      IQVPCAdvancedContentHandler** ppHandler) override
    try
    {
        // Cleared first, so that a null source or target leaves the caller with a null handler.
        if (!ppHandler)
            return E_POINTER;
        *ppHandler = nullptr;
        // The target is only checked for null and is not passed on. CanPlay is not consulted
        // either, so CreateHandler has to turn down unsuitable sources itself.
        return pSource && pTarget ? CreateHandler(pSource, ppHandler) : E_POINTER;
    }
    QV_CATCH_RETURN()

protected:
    // Called with a source that is not null.
    virtual bool CanPlay(IQVPCMediaSource* pSource) = 0;
    // Called with a source that is not null and with *ppHandler already null.
    virtual HRESULT CreateHandler(IQVPCMediaSource* pSource, IQVPCAdvancedContentHandler** ppHandler) = 0;
};
