// One element's properties as they were when the host asked for them.
#pragma once

#include "ContentHandlerBase/Selection/ElementProperties.h"
#include "ContentHandlerBase/Selection/Results.h"

class CQVPCElementInfo : public CComObjectRootEx<CComMultiThreadModel>, public IQVPCRTElementInfo
{
public:
    explicit CQVPCElementInfo(CElementProperties::Values values) : m_values(std::move(values)) {}

    BEGIN_COM_MAP(CQVPCElementInfo)
        COM_INTERFACE_ENTRY(IQVPCRTElementInfo)
    END_COM_MAP()

    STDMETHODIMP GetProperty(QVPCElementPropertyId id, VARIANT* pvarValue) override
    {
        QV_PASS_FAILURE(PresetOut(pvarValue));
        const auto value = m_values.find(id);
        return value == m_values.end() ? E_FAIL : VariantCopy(pvarValue, &value->second);
    }

private:
    CElementProperties::Values m_values; // Never changed, so no lock.
};
