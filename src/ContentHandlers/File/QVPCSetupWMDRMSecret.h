// The setup object through which the host hands a file handler its Windows Media DRM secret. It keeps the handler
// alive.
#pragma once

#include "ContentHandlers/File/QVFileContentHandler.h"

class CQVPCSetupWMDRMSecret : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCSetupSecret
{
public:
    static HRESULT Create(CQVFileContentHandler* pHandler, IQVPCSetupSecret** ppSecret)
    {
        QV_PASS_FAILURE(PresetOut(ppSecret));
        return pHandler ? CreateComObjectAs<CQVPCSetupWMDRMSecret>(ppSecret, pHandler) : E_POINTER;
    }

    explicit CQVPCSetupWMDRMSecret(CQVFileContentHandler* pHandler) : m_pHandler(pHandler) {}
    HRESULT FinalConstruct() { return CoCreateFreeThreadedMarshaler(GetControllingUnknown(), &m_pMarshaler); }

    BEGIN_COM_MAP(CQVPCSetupWMDRMSecret)
        COM_INTERFACE_ENTRY(IQVPCSetupSecret)
        COM_INTERFACE_ENTRY_AGGREGATE(IID_IMarshal, m_pMarshaler)
    END_COM_MAP()

    STDMETHODIMP SetSecret(ULONG ulSecret) override { return m_pHandler->SetWMDRMSecret(ulSecret); }

private:
    CComPtr<IUnknown> m_pMarshaler;
    const CComPtr<CQVFileContentHandler> m_pHandler;
};
