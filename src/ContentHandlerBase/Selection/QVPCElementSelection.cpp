#include "ContentHandlerBase/Selection/QVPCElementSelection.h"

#include "ContentHandlerBase/Selection/QVPCElementInfo.h"

CQVPCElementSelection::CQVPCElementSelection(std::wstring_view name, CQVPCElementSelection* pParent,
                                             long lParentElementIndex)
    : m_pParent(pParent), m_lParentElementIndex(lParentElementIndex), m_name(name)
{
}

CComPtr<CQVPCElementSelection> CQVPCElementSelection::FromInterface(IUnknown* pObject)
{
    CComPtr<IQVPCRTElementSelection> pSelection;
    if (!pObject || FAILED(pObject->QueryInterface(kImplementationId, reinterpret_cast<void**>(&pSelection))))
        return nullptr;
    return static_cast<CQVPCElementSelection*>(pSelection.p);
}

HRESULT CQVPCElementSelection::SetElementCount(long lCount)
try
{
    if (lCount < 0)
        return E_INVALIDARG;

    const std::scoped_lock lock(m_lock);
    m_elements = std::vector<Element>(lCount);
    return S_OK;
}
QV_CATCH_RETURN()

HRESULT CQVPCElementSelection::SetParentSelection(IQVPCRTElementSelection* pParent)
{
    const std::scoped_lock lock(m_lock);
    m_pParent = FromInterface(pParent);
    return S_OK;
}

void CQVPCElementSelection::RemoveElementProperty(long lIndex, QVPCElementPropertyId id)
{
    const std::scoped_lock lock(m_lock);
    m_properties.Remove(lIndex, id);
}

HRESULT CQVPCElementSelection::SetHostElements(long lCount, CElementProperties properties)
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(SetElementCount(lCount));
    m_properties = std::move(properties);
    return S_OK;
}

// Sub-selections keep their parent and learn from it that they are detached. That covers those which an earlier
// rebuild of the list has dropped but the host still holds.
void CQVPCElementSelection::Detach()
{
    std::vector<Element> elements;
    {
        const std::scoped_lock lock(m_lock);
        m_bDetached = true;
        elements.swap(m_elements);
    }
    for (const Element& element : elements)
    {
        if (const auto pSubSelection = FromInterface(element.pSubSelection))
            pSubSelection->Detach();
    }
}

bool CQVPCElementSelection::IsDetached() const
{
    return m_bDetached || (m_pParent && m_pParent->m_bDetached);
}

HRESULT CQVPCElementSelection::UpdateElements()
{
    long lCount = 0;
    if (FAILED(_GetElementCount(&lCount)) || lCount < 0 || lCount == ElementCount())
        return S_OK;

    // The indices that the host knows no longer mean what they did.
    if (!m_elements.empty())
        m_bIsValid = false;

    QV_PASS_FAILURE(SetElementCount(lCount));
    for (long lIndex = 0; lIndex < lCount; ++lIndex)
    {
        CComPtr<IUnknown> pSubSelection;
        if (SUCCEEDED(_GetElementSubSelection(lIndex, &pSubSelection)))
            m_elements[lIndex].pSubSelection = pSubSelection;
    }
    return S_OK;
}

HRESULT CQVPCElementSelection::Refresh()
try
{
    return IsDetached() ? E_FAIL : UpdateElements();
}
QV_CATCH_RETURN()

HRESULT CQVPCElementSelection::RefreshEnabled()
{
    QV_PASS_FAILURE(Refresh());
    return m_bIsValid ? S_OK : E_FAIL;
}

HRESULT CQVPCElementSelection::QuerySubSelection(long lIndex, REFIID riid, void** ppv)
{
    IUnknown* const pSubSelection = m_elements[lIndex].pSubSelection;
    return pSubSelection ? pSubSelection->QueryInterface(riid, ppv) : E_POINTER;
}

STDMETHODIMP CQVPCElementSelection::GetName(BSTR* pbstrName)
{
    const std::scoped_lock lock(m_lock);
    PresetOut(pbstrName);
    QV_PASS_FAILURE(Refresh());
    return CopyOut(m_name, pbstrName);
}

STDMETHODIMP CQVPCElementSelection::GetElementCount(long* plCount)
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(plCount));
    *plCount = ElementCount();
    return S_OK;
}

STDMETHODIMP CQVPCElementSelection::GetCurrentElement(long* plIndex)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(plIndex, -1));

    long lIndex = -1;
    if (FAILED(_GetCurrentElementIndex(&lIndex)))
        lIndex = m_lCurrentIndex;

    const bool bValid = lIndex == -1 || Contains(lIndex);
    *plIndex = m_lCurrentIndex = bValid ? lIndex : -1;
    return bValid ? S_OK : E_FAIL;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::GetAlternateElement(long* plIndex)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(plIndex, -1));

    long lIndex = -1;
    _GetAlternateElementIndex(&lIndex);
    if (lIndex != -1 && !Contains(lIndex))
        return E_FAIL;
    *plIndex = lIndex;
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::GetDisplayName(BSTR* pbstrText)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(pbstrText));

    CComBSTR bstrText;
    _GetDisplayName(&bstrText);
    return CopyOut(bstrText.View(), pbstrText);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::GetElementName(long lIndex, BSTR* pbstrName)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginElementQuery(lIndex, pbstrName));

    CComBSTR bstrName;
    if (FAILED(_GetElementName(lIndex, &bstrName)))
    {
        CComVariant varName;
        if (SUCCEEDED(m_properties.Get(lIndex, QVPCElementProperty_Name, &varName)) && varName.vt == VT_BSTR)
            return CopyOut(BstrView(varName.bstrVal), pbstrName);
    }
    return CopyOut(bstrName.View(), pbstrName);
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::GetDuration(LONGLONG* pllDuration)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(pllDuration));
    _GetDuration(pllDuration);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::GetElementDuration(long lIndex, LONGLONG* pllDuration)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginElementQuery(lIndex, pllDuration));
    _GetElementDuration(lIndex, pllDuration);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::GetElementState(long lIndex, VARIANT_BOOL* pbState)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(pbState));

    _GetElementState(lIndex, pbState);
    m_bLastElementState = *pbState != VARIANT_FALSE;
    *pbState = ToVariantBool(m_bLastElementState);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::CanSelectElement(long lIndex, VARIANT_BOOL* pbCanSelect)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(pbCanSelect));
    if (!Contains(lIndex))
        return S_OK;

    if (VARIANT_BOOL bCanSelect = VARIANT_TRUE; SUCCEEDED(_CanSelectElement(lIndex, &bCanSelect)))
        m_elements[lIndex].bSelectable = bCanSelect != VARIANT_FALSE;
    *pbCanSelect = ToVariantBool(m_elements[lIndex].bSelectable);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::SelectElement(long lIndex)
try
{
    std::unique_lock lock(m_lock);
    QV_PASS_FAILURE(RefreshEnabled());
    if (!Contains(lIndex))
        return E_INVALIDARG;

    if (SelectsWithoutLock())
        lock.unlock();
    const HRESULT hr = _SelectElement(lIndex);
    if (SUCCEEDED(hr))
    {
        const std::scoped_lock storeLock(m_lock);
        m_lCurrentIndex = lIndex;
    }
    return hr;
}
QV_CATCH_RETURN()

HRESULT CQVPCElementSelection::CanSelectRelative(long lOffset, VARIANT_BOOL* pbCanSelect)
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(pbCanSelect));
    return CanSelectElement(m_lCurrentIndex + lOffset, pbCanSelect);
}

HRESULT CQVPCElementSelection::SelectRelative(long lOffset)
{
    std::unique_lock lock(m_lock);
    QV_PASS_FAILURE(RefreshEnabled());

    const long lIndex = m_lCurrentIndex + lOffset;
    if (SelectsWithoutLock())
        lock.unlock();
    return SelectElement(lIndex);
}

STDMETHODIMP CQVPCElementSelection::CanSelectNextElement(VARIANT_BOOL* pbCanSelect)
{
    return CanSelectRelative(1, pbCanSelect);
}

STDMETHODIMP CQVPCElementSelection::SelectNextElement()
{
    return SelectRelative(1);
}

STDMETHODIMP CQVPCElementSelection::CanSelectPrevElement(VARIANT_BOOL* pbCanSelect)
{
    return CanSelectRelative(-1, pbCanSelect);
}

STDMETHODIMP CQVPCElementSelection::SelectPrevElement()
{
    return SelectRelative(-1);
}

STDMETHODIMP CQVPCElementSelection::CanSetElementState(long lIndex, VARIANT_BOOL* pbCanSet)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginQuery(pbCanSet));

    VARIANT_BOOL bCanSet = VARIANT_TRUE;
    _CanSetElementState(lIndex, &bCanSet);
    *pbCanSet = ToVariantBool(bCanSet);
    return S_OK;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::SetElementState(long lIndex, VARIANT_BOOL bState)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(RefreshEnabled());

    const HRESULT hr = _SetElementState(lIndex, bState);
    if (SUCCEEDED(hr))
        m_bLastElementState = bState != VARIANT_FALSE;
    return hr;
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::GetElementInfo(long lIndex, IQVPCRTElementInfo** ppInfo)
try
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginElementQuery(lIndex, ppInfo));

    return CreateComObjectAs<CQVPCElementInfo>(ppInfo, m_properties.Snapshot(lIndex));
}
QV_CATCH_RETURN()

STDMETHODIMP CQVPCElementSelection::get_Enabled(VARIANT_BOOL* pbEnabled)
{
    const std::scoped_lock lock(m_lock);
    PresetOut(pbEnabled);
    QV_PASS_FAILURE(Refresh());
    return PresetOut(pbEnabled, ToVariantBool(m_bIsValid));
}

STDMETHODIMP CQVPCElementSelection::GetElementSubSelection(long lIndex, IQVPCRTElementSelection** ppSubSelection)
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(BeginElementQuery(lIndex, ppSubSelection));
    return QuerySubSelection(lIndex, IID_PPV_ARGS(ppSubSelection));
}

STDMETHODIMP CQVPCElementSelection::GetCurrentElementSubSelection(IQVPCRTElementSelection** ppSubSelection)
{
    const std::scoped_lock lock(m_lock);
    const HRESULT hrOut = PresetOut(ppSubSelection);
    QV_PASS_FAILURE(Refresh());
    if (!Contains(m_lCurrentIndex))
        return E_INVALIDARG;
    QV_PASS_FAILURE(hrOut);
    return QuerySubSelection(m_lCurrentIndex, IID_PPV_ARGS(ppSubSelection));
}

STDMETHODIMP CQVPCElementSelection::SetCurrentElementSubSelection(IUnknown* pSubSelection)
{
    const std::scoped_lock lock(m_lock);
    if (!Contains(m_lCurrentIndex))
        return E_INVALIDARG;
    if (!pSubSelection)
        return E_POINTER;
    m_elements[m_lCurrentIndex].pSubSelection = pSubSelection;
    return S_OK;
}

STDMETHODIMP CQVPCElementSelection::SetEnabled(VARIANT_BOOL bEnabled)
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(Refresh());
    m_bIsValid = bEnabled != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CQVPCElementSelection::SetCurrentElementIndex(long lIndex)
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(Refresh());
    m_lCurrentIndex = lIndex;
    return S_OK;
}

STDMETHODIMP CQVPCElementSelection::SetElementStateFlag(VARIANT_BOOL bState)
{
    const std::scoped_lock lock(m_lock);
    m_bLastElementState = bState != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CQVPCElementSelection::SetElementSelectable(long lIndex, VARIANT_BOOL bSelectable)
{
    const std::scoped_lock lock(m_lock);
    QV_PASS_FAILURE(Refresh());
    if (!Contains(lIndex))
        return E_INVALIDARG;
    m_elements[lIndex].bSelectable = bSelectable != VARIANT_FALSE;
    return S_OK;
}

STDMETHODIMP CQVPCElementSelection::SetElementProperty(long lIndex, QVPCElementPropertyId id, VARIANT varValue)
{
    const std::scoped_lock lock(m_lock);
    return m_properties.Set(lIndex, id, varValue);
}

STDMETHODIMP CQVPCElementSelection::GetElementProperty(long lIndex, QVPCElementPropertyId id, VARIANT* pvarValue)
{
    const std::scoped_lock lock(m_lock);
    return m_properties.Get(lIndex, id, pvarValue);
}
