// A list of elements that the host fills, on one thread, and hands to a provider as its custom chapters.
#pragma once

#include "ContentHandlerBase/Selection/ElementProperties.h"

class CQVPCElementContainer : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCRTElementContainer
{
public:
    BEGIN_COM_MAP(CQVPCElementContainer)
        COM_INTERFACE_ENTRY(IQVPCRTElementContainer)
    END_COM_MAP()

    STDMETHODIMP SetElementCount(long lCount) override;
    STDMETHODIMP GetElementCount(long* plCount) override;
    STDMETHODIMP SetProperty(long lIndex, QVPCElementPropertyId id, VARIANT varValue) override;
    STDMETHODIMP GetProperty(long lIndex, QVPCElementPropertyId id, VARIANT* pvarValue) override;

private:
    bool Contains(long lIndex) const { return lIndex >= 0 && lIndex < m_lCount; }

    long m_lCount = 0;
    CElementProperties m_properties;
};
