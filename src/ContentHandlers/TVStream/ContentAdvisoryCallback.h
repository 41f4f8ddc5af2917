// Keeps the latest content advisories of the demultiplexer and of the closed-caption decoder, and has the host told of
// each. The filters call it on their streaming threads, where they may hold their locks, so it takes no lock but its own.
#pragma once

#include "ContentHandlerBase/QVPCContentHandlerBase.h"
#include "Outside/ClosedCaptionAdvisory.h"
#include "Public/Demultiplexer.h"

class CContentAdvisoryCallback : public CComObjectRootEx<CComMultiThreadModel>,
                                 public IContentAdvisoryCallback,
                                 public IKyClosedCaptionContentAdvisoryCallback
{
public:
    BEGIN_COM_MAP(CContentAdvisoryCallback)
        COM_INTERFACE_ENTRY(IContentAdvisoryCallback)
        COM_INTERFACE_ENTRY(IKyClosedCaptionContentAdvisoryCallback)
    END_COM_MAP()

    explicit CContentAdvisoryCallback(CQVPCContentHandlerBase* pContentHandler) : m_pContentHandler(pContentHandler) {}

    // For a handler that goes: a filter that has kept this object gets E_POINTER from then on.
    void Detach();

    // Copies of what was last reported: the stream's advisory (null before the first) and the captions' type and flags.
    // Whoever reads more than one holds the object's lock across them, so that no report comes in between.
    HRESULT GetContentAdvisory(IContentAdvisory** ppContentAdvisory);
    HRESULT GetType(long* plType);
    HRESULT GetFlags(long* plFlags);

    STDMETHODIMP ValueChanged(IContentAdvisory* pAdvisory) override;
    STDMETHODIMP OnContentAdvisoryUpdate(long lType, long lFlags) override;

private:
    CQVPCContentHandlerBase* m_pContentHandler; // Not counted.
    CComPtr<IContentAdvisory> m_pContentAdvisory;
    long m_lCaptionType = KyCaptionRating_None;
    long m_lCaptionFlags = 0;
};
