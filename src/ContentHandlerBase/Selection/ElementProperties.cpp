#include "ContentHandlerBase/Selection/ElementProperties.h"

#include "ContentHandlerBase/Selection/Results.h"

HRESULT CElementProperties::Set(long lIndex, QVPCElementPropertyId id, const VARIANT& varValue)
try
{
    // A value given by reference is copied too, since the caller's variable will not last.
    CComVariant varCopy;
    QV_PASS_FAILURE(VariantCopyInd(&varCopy, const_cast<VARIANT*>(&varValue)));
    m_elements[lIndex][id] = std::move(varCopy);
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CElementProperties::Get(long lIndex, QVPCElementPropertyId id, VARIANT* pvarValue) const
{
    QV_PASS_FAILURE(PresetOut(pvarValue));

    const auto element = m_elements.find(lIndex);
    if (element == m_elements.end())
        return S_OK;
    const auto value = element->second.find(id);
    if (value == element->second.end())
        return S_OK;
    return VariantCopy(pvarValue, const_cast<CComVariant*>(&value->second));
}

void CElementProperties::Remove(long lIndex, QVPCElementPropertyId id)
{
    if (const auto element = m_elements.find(lIndex); element != m_elements.end())
        element->second.erase(id);
}

CElementProperties::Values CElementProperties::Snapshot(long lIndex) const
{
    const auto element = m_elements.find(lIndex);
    return element == m_elements.end() ? Values() : element->second;
}
