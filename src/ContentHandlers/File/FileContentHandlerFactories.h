// The factories of the audio-file and the video-file handler. Each accepts a file source whose media type is of its
// kind; the two kinds do not overlap.
#pragma once

#include "ContentHandlerBase/ContentHandlerFactoryBase.h"

// Gives two concrete factories one shared implementation that differs only in a function pointer
// and a creation method. A derived constructor passes in its media type test, which stays fixed
// for the factory's lifetime, and its CreateHandler override makes the matching handler. CanPlay
// and CreateHandler are private overrides, so they are reached through the base class's virtual
// calls.
class CQVFileContentHandlerFactory : public CContentHandlerFactoryBase<IQVPCContentHandlerFactory2>
{
public:
    using CContentHandlerFactoryBase::TestCreateContentHandler;
    // This override would hide any other overload of the name in the base; the using declaration
    // above keeps those callable.
    STDMETHODIMP TestCreateContentHandler(BSTR bstrURI, BSTR bstrMediaType, BSTR bstrSourceType, BSTR bstrOutputType,
                                          VARIANT_BOOL* pbCanCreate) override;
    STDMETHODIMP GetAvailableSourceURIs(IQVCFConstStringList** ppSourceURIs) override;
    STDMETHODIMP GetAvailableSourceTypesForURI(BSTR bstrURI, IQVCFConstStringList** ppSourceTypes) override;
    STDMETHODIMP TestCreateContentHandler2(IQVDSDirectory* pDirectory, BSTR bstrEntryId, BSTR bstrMediaType,
                                           BSTR bstrSourceType, BSTR bstrOutputType,
                                           VARIANT_BOOL* pbCanCreate) override;
    // Creation from a directory entry is refused: the caller gets E_NOTIMPL and the out pointer is
    // not written.
    STDMETHODIMP CreateContentHandler2(IQVDSDirectory*, BSTR, BSTR, BSTR, BSTR, IQVPCContentHandler**) override
    {
        return E_NOTIMPL;
    }

protected:
    using KindTest = bool (*)(const wchar_t* pszMediaType);

    // Takes a plain function pointer, so the test cannot carry state of its own.
    explicit CQVFileContentHandlerFactory(KindTest isOfKind) : m_isOfKind(isOfKind) {}

private:
    bool CanPlay(IQVPCMediaSource* pSource) override;
    bool IsFileOfKind(const wchar_t* pszMediaType, const wchar_t* pszSourceType) const;

    const KindTest m_isOfKind;
};

class CQVAudioContentHandlerFactory : public CQVFileContentHandlerFactory
{
public:
    CQVAudioContentHandlerFactory();

private:
    HRESULT CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler) override;
};

class CQVVideoContentHandlerFactory : public CQVFileContentHandlerFactory
{
public:
    CQVVideoContentHandlerFactory();

private:
    HRESULT CreateHandler(IQVPCMediaSource*, IQVPCAdvancedContentHandler** ppHandler) override;
};
